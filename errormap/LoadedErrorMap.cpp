/*
 * Turns a VolComp file's loaded contents into an error map whose results are that file's arrays,
 * so the compensation-map check can judge a file before it goes to a controller; MayBeSent loads
 * the file, builds the map from it and runs the check, in that order.
 */
#include "errormap/LoadedErrorMap.h"

#include "errormap/CompensationMapCheck.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

int CLoadedErrorMap::ComputeErrorMap(std::string&) {
    m_machineType = m_contents.machineType;
    m_noOfIncrementsLinear = m_contents.noOfIncrementsLinear;
    m_noOfIncrementsRotary = m_contents.noOfIncrementsRotary;
    // Each slot index doubles as the axis whose result receives the file's array of that slot.
    for (int slot = 0; slot < kNoOfSlots; ++slot)
        Result(enAxis(slot)) = m_contents.arrays[slot];
    // Values that are not finite stay for the check to name.
    m_modified = 0;
    m_calculated = 1;
    return 1;
}

bool CLoadedErrorMap::MayBeSent(const std::string& path, std::string* serialNo) {
    CVolCompTNK file;
    if (!file.Load(path))
        return false;
    if (serialNo)
        *serialNo = file.GetLoaded().serialNo;
    CLoadedErrorMap map(file.GetLoaded());
    std::string message;
    if (CCompensationMapCheck::Check(map, message))
        return true;
    // A failed check with an empty message shows nothing; the caller only gets false.
    if (!message.empty())
        fw::MessageBox("The file " + path + " was not sent to the controller.\n\n" + message,
                       fw::MB_ICONHAND);
    return false;
}
