#pragma once

#include "document/OrvaneDoc.h"
#include "errormap/ErrorMap.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"

#include <memory>
#include <string>
#include <vector>

// A map whose results the test writes: machine type, calculated state, one block per type along X
// with its start and increment, and a computation that succeeds or fails with a message.
class CFakeErrorMap : public CErrorMap {
public:
    double start = 0.0;
    double increment = 50.0;
    std::string failure;  // ComputeErrorMap fails with it when not empty
    std::string question; // asked (yes/no) before the computation goes on, when not empty
    int computations = 0;

    void Set(int machineType, bool calculated, const std::vector<double>& linearX = {}) {
        m_machineType = machineType;
        m_calculated = calculated ? 1 : 0;
        m_noOfIncrementsLinear = int(linearX.size());
        std::vector<double>& x = Result(AXIS_X);
        x.assign(linearX.size() * kNoOfDataTypes, 0.0);
        std::copy(linearX.begin(), linearX.end(), x.begin());
        SetModifiedFlag(0);
    }
    double GetStartPosition(enAxis) const override { return start; }
    double GetIncrement(enAxis axis) const override { return axis == AXIS_X ? increment : 0.0; }
    int ComputeErrorMap(std::string& message) override {
        ++computations;
        if (!question.empty() && fw::MessageBox(question, fw::MB_YESNO) != fw::IDYES)
            return 0;
        message = failure;
        if (!failure.empty())
            return 0;
        SetModifiedFlag(0);
        return 1;
    }
};

// A document whose map is a CFakeErrorMap the test reaches through map().
struct FakeMapDocument {
    CFakeErrorMap* map = nullptr;
    std::unique_ptr<COrvaneDoc> doc;

    FakeMapDocument() {
        ErrorMapHook hook;
        hook.create = [this](int) {
            map = new CFakeErrorMap;
            return ErrorMapHook::Owner(map, [](CErrorMap* m) { delete m; });
        };
        doc = std::make_unique<COrvaneDoc>(hook);
        doc->InitializeErrorMap(0);
    }
};
