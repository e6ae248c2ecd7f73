/*
 * Maps a template's volumetric compensation model number to a newly allocated error-map object
 * owned with DeleteMap as deleter. It packs that factory and a machine-type query into the
 * document's hook.
 */
#include "errormap/ErrorMapModels.h"

#include "errormap/ErrorMapColumnFlexNo.h"
#include "errormap/ErrorMapColumnFlexXY.h"
#include "errormap/ErrorMapHorFlexZ.h"
#include "errormap/ErrorMapVertFlexNo.h"
#include "errormap/ErrorMapVertFlexNoTable.h"
#include "errormap/ErrorMapVertFlexY.h"
#include "errormap/ErrorMapVertFlexYTable.h"

namespace {

// The one deleter every owner carries, empty owners included.
void DeleteMap(CErrorMap* map) {
    delete map;
}

template <class Model> ErrorMapHook::Owner Make() {
    return ErrorMapHook::Owner(new Model(), &DeleteMap);
}

} // namespace

ErrorMapHook::Owner CreateErrorMap(int volCompModel) {
    switch (volCompModel) {
    case 0:
    case 7:
        return Make<CErrorMapVertFlexNo>();
    case 1:
    case 2:
        return Make<CErrorMapVertFlexY>();
    case 3:
        return Make<CErrorMapHorFlexZ>();
    case 4:
        return Make<CErrorMapVertFlexNoTable>();
    case 5:
        return Make<CErrorMapVertFlexYTable>();
    case 6:
        return Make<CErrorMapColumnFlexNo>();
    case 8:
        return Make<CErrorMapColumnFlexXY>();
    default:
        // Unknown model numbers give an owner holding nullptr, which callers must check before
        // use.
        return ErrorMapHook::Owner(nullptr, &DeleteMap);
    }
}

ErrorMapHook ErrorMapModels() {
    ErrorMapHook hook;
    hook.create = &CreateErrorMap;
    hook.machineType = [](const CErrorMap& map) { return map.GetMachineType(); };
    return hook;
}
