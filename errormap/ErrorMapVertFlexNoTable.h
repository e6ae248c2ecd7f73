#pragma once

#include "errormap/ErrorMap.h"

// The error map of a vertical CMM without flexibility on a rotary table: this model is not
// available; computing it tells the operator so and fails.
class CErrorMapVertFlexNoTable : public CErrorMap {
public:
    int ComputeErrorMap(std::string& message) override;
};
