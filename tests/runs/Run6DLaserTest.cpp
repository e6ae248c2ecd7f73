// The 6-D run on the offline CMM with the 6-D laser driver on the stand-in of the laser's library:
// what the run asks of the laser, and the steps it stores from the laser's readings.
#include "cmm/offline/ProtocolOffline.h"
#include "framework/core/Messages.h"
#include "instruments/api6d/LaserApi6D.h"
#include "runs/DataColl6D.h"
#include "runs/RunDeviceSet.h"
#include "tests/instruments/api6d/StandinLaser.h"
#include "tests/runs/RunFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace runfakes;
using ::testing::ElementsAre;

namespace {

class Run6DLaser : public RunFixture {
protected:
    Run6DLaser() : m_scope(WithStandin()) {
        standin.WriteConfig("Lab.cnf", "01/15/2020");
        laser.SetConfigFile(standin.Folder() + "/Lab");
        EXPECT_EQ(laser.Connect(), 1) << laser.GetErrorCause();
        EXPECT_EQ(laser.Initialize(), 1) << laser.GetErrorCause();
        cmm.Connect(1);
        standin->ClearCalls();
    }

    // A reading of the laser at rest with the distance and the horizontal straightness sensor.
    static CWinnerStandin::Reading At(double distance, double xx) {
        CWinnerStandin::Reading r = WinnerDefaultReading();
        r[1] = distance;
        r[5] = xx;
        return r;
    }

    api6dtest::StandinLaser standin;

private:
    fw::AppContext WithStandin() {
        fw::AppContext c = fw::Context();
        c.components = &standin.Registry();
        return c;
    }
    fw::ScopedContext m_scope;

protected:
    CLaserApi6D laser;
    CProtocolOffline cmm;
    CRunDeviceSet devices{&cmm, nullptr, &laser, nullptr};
};

TEST_F(Run6DLaser, ARecordedRunStoresTheStepsTheLaserMeasured) {
    // Five records a step; each step reads the travel from the first step, 1 um long per step,
    // and a horizontal straightness growing by 2 um per step. The in-run measures the steps in
    // the reverse order.
    plan.SetHighSpeedParams(100, 50, 12);
    plan.SetDwellTime(500);
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    std::vector<int> order;
    for (int k = 0; k <= 14; ++k)
        order.push_back(k);
    for (int k = 14; k >= 0; --k)
        order.push_back(k);
    std::vector<CWinnerStandin::Reading> records;
    for (int k : order) {
        const double travel = std::min(30.0 * k, 400.0);
        records.insert(records.end(), 5, At(travel + 0.001 * k, 0.002 * k));
    }
    standin->SetRecordedReadings(records);

    tagTHREADPARAMS p = Params(axis, devices, 103 + 8);
    ASSERT_EQ(CDataColl6D::CoreCollectAxisData6D(&p), 0u) << ::testing::PrintToString(PromptTexts());
    EXPECT_TRUE(prompt.Calls().empty());
    EXPECT_EQ(sink.Count(fw::msg::kRun6dStepUpdate), 30u);

    for (int dir : {RUN_OUTWARD, RUN_RETURN}) {
        const std::vector<CStepData> steps = Steps(axis, 0, dir);
        ASSERT_EQ(steps.size(), 15u);
        for (int k = 0; k <= 14; ++k) {
            const CStepData& s = steps[size_t(k)];
            EXPECT_EQ(s.GetNominalX(), std::min(-250.0 + 30.0 * k, 150.0)) << k;
            EXPECT_NEAR(s.GetData(DT_LINEAR), -0.001 * k, 1e-9) << "step " << k << " dir " << dir;
            EXPECT_NEAR(s.GetData(DT_HOR_STRAIGHTNESS), -0.002 * k, 1e-7) << "step " << k << " dir " << dir;
            EXPECT_EQ(s.GetWeatherData().GetAirTemperature(), 20.0);
            EXPECT_EQ(s.GetWeatherData().GetAirPressure(), 760.0);
        }
    }
    EXPECT_EQ(axis.GetRunStatus().GetStatus(0, DT_LINEAR), RUN_COMPLETE);

    // Zeroed once at the start; one recording of five records at 20 ms per step.
    EXPECT_THAT(standin.Calls("reset"), ElementsAre("reset(2)"));
    EXPECT_EQ(standin.Calls("EXsetNumberExec"), std::vector<std::string>(30, "EXsetNumberExec(5)"));
    EXPECT_EQ(standin.Calls("EVsetTimerStore"), std::vector<std::string>(30, "EVsetTimerStore(20)"));
    EXPECT_EQ(standin.Calls("startSimTask").size(), 30u);
    EXPECT_EQ(standin.Calls("DRretrieveRecord").size(), 150u);
    const std::vector<std::string> environment = standin.Calls("taskEnvironment");
    ASSERT_FALSE(environment.empty());
    EXPECT_THAT(environment.back(), ::testing::EndsWith(", 12)")) << "the template's sliding window";
}

TEST_F(Run6DLaser, TheStabilisingSamplerTakesPolledReadings) {
    standin->SetReadings({At(0.125, 0.0)});
    CAxisData axis = MakeLine(AOM_X, -250, 150, 30);
    tagCMMPOS at;
    ASSERT_EQ(cmm.GetPosition(at), CMM_READY);
    CStepData step;
    ASSERT_EQ(CDataColl6D::GetStepDataProc1(&sink, &cmm, &laser, axis, abort, step), 0);
    EXPECT_EQ(standin.Calls("MONgetData").size(), 3u) << "a ring of two samples, filled once and one more";
    EXPECT_DOUBLE_EQ(step.GetData(DT_LINEAR), at.x - 0.125);
    EXPECT_EQ(step.GetWeatherData().GetAirHumidity(), 50.0);
}

} // namespace
