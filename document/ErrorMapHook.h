#pragma once

#include <functional>
#include <memory>

class CErrorMap;

// How the document makes and asks its error-map object without knowing the model classes: the
// error-map library supplies the functions, the program hands them to the document. Without them
// the document builds no map.
struct ErrorMapHook {
    using Deleter = void (*)(CErrorMap*);
    using Owner = std::unique_ptr<CErrorMap, Deleter>;

    // The map object for a volumetric compensation model; an empty owner for a model without one.
    std::function<Owner(int volCompModel)> create;
    // The machine type code of a map (129, 130, 144, 272, or 0 before a model has computed).
    std::function<int(const CErrorMap&)> machineType;
};
