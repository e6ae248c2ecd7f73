#pragma once

#include "errormap/ErrorMap.h"

// The error map of a vertical CMM with a flexing Y axis on a rotary table: this model is not
// available; computing it tells the operator so and fails.
class CErrorMapVertFlexYTable : public CErrorMap {
public:
    int ComputeErrorMap(std::string& message) override;
};
