// The pictures show what the program shows: the demonstration document holds the runs its own
// axes plan, and the laser choice is pictured as the program offers it, with both lasers alive.
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "instruments/Laser6D.h"
#include "runs/DataCollection.h"
#include "screens/DemoDocument.h"
#include "screens/EquipmentScreens.h"
#include "shell/OrvaneApp.h"

#include <QDir>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

// For each of the three axes and each of three runs, both directions must hold n+1 steps. Step k
// of n must lie at the position NextPos plans for it, and the axis slope must match the mean rise
// per run over the span.
TEST(DemoDocument, EachRunTakesTheStepsItsAxisPlansSoTheReportsSlopeIsTheTables) {
    const std::unique_ptr<COrvaneDoc> demo = CDemoDocument::Make();
    ASSERT_EQ(demo->GetAxisCount(), 3);
    for (int a = 0; a < demo->GetAxisCount(); ++a) {
        const CAxisData axis = demo->GetAxis(a);
        SCOPED_TRACE(axis.GetAxisName());
        const int n = axis.GetNoOfSteps();
        EXPECT_EQ(axis.GetRemainderIncrement(), 0.0)
            << "a shorter last step, which the slope's length leaves out";
        double rise = 0.0;
        for (int run = 0; run < 3; ++run) {
            const CAxisData::StepList& out = axis.GetSteps(run, RUN_OUTWARD);
            const CAxisData::StepList& back = axis.GetSteps(run, RUN_RETURN);
            ASSERT_EQ(out.size(), size_t(n + 1)) << "run " << run + 1;
            ASSERT_EQ(back.size(), size_t(n + 1)) << "run " << run + 1;
            for (int k = 0; k <= n; ++k) {
                // NextPos starts from a zeroed position. GetAOM picks which of x, y or z is
                // compared.
                const tagCMMAXES at = CDataCollection::NextPos(axis, tagCMMAXES{}, k, n);
                const double target[3] = {at.x, at.y, at.z};
                EXPECT_NEAR(out[size_t(k)].GetNominal(), target[axis.GetAOM()], 1e-4) << "step " << k;
                EXPECT_NEAR(back[size_t(k)].GetNominal(), target[axis.GetAOM()], 1e-4) << "step " << k;
            }
            // Each end value averages the outward and return readings, and the rise of each run is
            // added to the total.
            rise += (out.back().GetData(DT_LINEAR) + back.back().GetData(DT_LINEAR)) / 2.0 -
                    (out.front().GetData(DT_LINEAR) + back.front().GetData(DT_LINEAR)) / 2.0;
        }
        // The mean rise of the table's values over the distance of their positions, in µm/m.
        const CAxisData::StepList& out = axis.GetSteps(0, RUN_OUTWARD);
        const double span = out.back().GetNominal() - out.front().GetNominal();
        // The total rise divided by 3 is the mean per run, and dividing by the span and scaling by
        // 1e6 gives µm/m. For example, a total of 0.003 over a span of 1000 gives 1.0.
        EXPECT_NEAR(axis.GetSlope(DT_LINEAR), rise / 3.0 / span * 1e6, 0.005);
    }
}

TEST(EquipmentPictures, TheLaserChoiceOffersBothLasersAndLeavesTheDevicesAsTheyWere) {
    const std::string demo = QDir::home().filePath("PicturesDemo.ovd").toStdString();
    ASSERT_TRUE(CDemoDocument::Write(demo));
    fw::MemorySettingsStore settings;
    fw::NullEventLog eventLog;
    COrvaneApp app(settings, eventLog);
    ASSERT_TRUE(app.InitInstance({demo}));
    CEquipmentMgr& equipment = *fw::Context().equipment;
    // The device state is recorded before any dialog is built, to compare with it after the loop.
    const bool had6D = equipment.GetLaser6D()->IsInitialized();
    const bool had1D = equipment.GetLaser1D() != nullptr;
    // Only the laser selection entry is checked; every other entry is skipped.
    for (const ScreenEntry& entry : EquipmentScreens()) {
        if (entry.className != "CDlgSelectLaser")
            continue;
        std::unique_ptr<QWidget> dialog(entry.create());
        ASSERT_TRUE(dialog);
        for (const char* radio : {"laser6D", "laser1D"}) {
            const auto* button = dialog->findChild<QRadioButton*>(radio);
            ASSERT_NE(button, nullptr) << radio;
            EXPECT_TRUE(button->isEnabled()) << radio << " is not alive";
            EXPECT_NE(button->text(), radio == std::string("laser6D") ? "6-D Laser" : "1-D Laser")
                << radio << " does not show its laser's name";
        }
    }
    // Building the dialog must leave the 6-D laser's initialisation and the 1-D laser's presence
    // as they were recorded.
    EXPECT_EQ(equipment.GetLaser6D()->IsInitialized(), had6D);
    EXPECT_EQ(equipment.GetLaser1D() != nullptr, had1D);
    app.ExitInstance();
}
