#pragma once

#include "devices/CMMTypes.h"
#include "devices/DeviceLogs.h"

// What an instrument asks of the CMM while it samples: where the machine stands, and the error
// list that says why it could not tell. Every CMM driver is one, so the instrument drivers need
// nothing else of the CMM layer.
class CCmmPositionSource : public CDeviceLogs {
public:
    virtual ~CCmmPositionSource() = default;
    // X, Y, Z, W from the position of the probe tip.
    virtual enCMMStatus GetPosition(tagCMMAXES& position) = 0;
};
