#pragma once

#include "app/AppData.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ManualResetEvent.h"
#include "framework/core/MemorySettingsStore.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Messages.h"
#include "framework/core/ScriptedPrompt.h"
#include "framework/core/StringRC.h"
#include "runs/StepUpdate.h"
#include "runs/ThreadParams.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace runfakes {

// A line along one axis whose travel is exactly lower..upper: the record pulls its limits in by
// 0.1 mm, so the nominal limits lie 0.1 mm outside.
inline CAxisData MakeLine(enAxisOfMeasurement aom, double lower, double upper, double increment,
                          uint32_t hysteresis = 0, enAxisDirectionSense sense = ADS_POSITIVE) {
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(aom);
    axis.SetAOA(AOA_X);
    axis.SetNominalLimits(upper + 0.1, lower - 0.1, 1.0);
    axis.SetLimits(upper + 0.1, lower - 0.1);
    axis.SetNominalIncrement(increment);
    axis.SetADS(sense);
    axis.SetHysteresisIncrement(hysteresis);
    axis.SetReqNoOfRuns(1);
    axis.SetNoOfSamplesPerStep(2);
    axis.SetNoOfPreAvg(1);
    axis.SetStabilityLinear(1.0);
    axis.SetStabilityAngle(1.0);
    axis.SetRollMethod(RM_DIRECT);
    return axis;
}

// Stores a complete run of steps 0..n in both directions for the kinds of the mask.
inline void FillRun(CAxisData& axis, int run, int n, unsigned mask, double value = 0.5) {
    axis.SetRequiredSteps(run, uint32_t(2 * axis.GetNoOfSteps()));
    for (int k = 0; k <= n; ++k) {
        CStepData step(axis.GetAOM(), -250.0 + 30.0 * k, 0, 0, 0, 0, 0, 0, 0, 0, CWeatherData());
        for (int t = 0; t < kNoOfDataTypes; ++t)
            if (mask & DataTypeBit(t))
                step.SetData(t, value, 1);
        axis.AddTail(run, step, RUN_OUTWARD, mask);
        axis.AddTail(run, step, RUN_RETURN, mask);
    }
}

// The application context of a run on the fake clock, with a scripted operator and a window
// that records every message.
class RunFixture : public ::testing::Test {
protected:
    RunFixture() : m_scope(MakeContext()) {}

    tagTHREADPARAMS Params(CAxisData& axis, CRunEquipment& equipment, unsigned bits,
                           std::string label = "SN1") {
        tagTHREADPARAMS p;
        p.hNotify = &sink;
        p.nDataBits = bits;
        p.pEquipMgr = &equipment;
        p.pAxis = &axis;
        p.pTemplate = &plan;
        p.pAbortEvent = &abort;
        p.strLabel = std::move(label);
        return p;
    }

    std::vector<std::string> PromptTexts() const {
        std::vector<std::string> texts;
        for (const auto& call : prompt.Calls())
            texts.push_back(call.text);
        return texts;
    }
    std::vector<fw::Message> Messages(uint32_t id) const {
        std::vector<fw::Message> found;
        for (const auto& r : sink.Records())
            if (r.message.id == id)
                found.push_back(r.message);
        return found;
    }
    // The status texts sent with the message id, in order.
    std::vector<std::string> StatusTexts(uint32_t id, intptr_t pane) const;
    // The remaining-time estimates of the run-status lines, each from "(est." on; the lines
    // without one are left out.
    std::vector<std::string> Estimates() const {
        std::vector<std::string> estimates;
        for (const std::string& line : StatusTexts(fw::msg::kRunStatusText, 0))
            if (const size_t at = line.find("(est."); at != std::string::npos)
                estimates.push_back(line.substr(at));
        return estimates;
    }
    // The positions along X of a stored run direction, in list order.
    static std::vector<float> PositionsX(const CAxisData& axis, int run, int dir) {
        std::vector<float> xs;
        for (CAxisData::Position p = axis.GetHeadPosition(run, dir); !p.IsNull();)
            xs.push_back(float(axis.GetNext(run, p, dir).GetNominalX()));
        return xs;
    }
    static std::vector<CStepData> Steps(const CAxisData& axis, int run, int dir) {
        std::vector<CStepData> steps;
        for (CAxisData::Position p = axis.GetHeadPosition(run, dir); !p.IsNull();)
            steps.push_back(axis.GetNext(run, p, dir));
        return steps;
    }

    fw::FakeClock clock;
    fw::ScriptedPrompt prompt;
    fw::RecordingMessageSink sink;
    fw::MemorySettingsStore settings;
    CAppData appData;
    fw::ManualResetEvent abort;
    CCmmCalibrationTemplate plan;

private:
    fw::AppContext MakeContext() {
        fw::AppContext c;
        c.clock = &clock;
        c.prompt = &prompt;
        c.mainWindow = &sink;
        c.settings = &settings;
        c.appData = &appData;
        return c;
    }
    fw::ScopedContext m_scope;
};

inline std::vector<std::string> RunFixture::StatusTexts(uint32_t id, intptr_t pane) const {
    std::vector<std::string> texts;
    for (const fw::Message& m : Messages(id))
        if (m.wParam == pane)
            texts.push_back(std::any_cast<CStringRC>(m.data).m_str);
    return texts;
}

} // namespace runfakes
