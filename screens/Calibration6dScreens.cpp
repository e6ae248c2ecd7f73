#include "screens/Calibration6dScreens.h"

#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Messages.h"
#include "instruments/Laser6D.h"
#include "runs/Align6dRequest.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PpDataColl6d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "screens/StandinLaser.h"
#include "views/OrvaneViewLaser6D.h"

#include <QVBoxLayout>

namespace {

CAxisData ScreenAxis() {
    CAxisData axis(AT_RIGID, "X - Axis");
    axis.SetAOM(AOM_X);
    axis.SetADS(ADS_POSITIVE);
    axis.SetNominalLimits(800.1, -0.1, 1.0);
    axis.SetLimits(800.1, -0.1);
    axis.SetNominalIncrement(50.0);
    axis.SetReqNoOfRuns(2);
    axis.SetRollMethod(RM_FROM_STRAIGHTNESS);
    axis.SetScaleExpCoeff(11.5);
    return axis;
}

// Runs the wizard's step on a clock of its own, so the CMM moves and settling waits of the step
// pass at once instead of the half minute they take at the machine.
void RunWizardStep(CAlignWiz6d& wizard) {
    fw::AppContext& c = fw::Context();
    fw::FakeClock clock;
    fw::Clock* real = c.clock;
    c.clock = &clock;
    wizard.SetNextWizardStep();
    for (int tick = 0; tick < 1000 && wizard.Steps().Running() != CAlignment6d::Action::kNone; ++tick) {
        clock.Advance(CAlignment6d::kPollMs);
        wizard.Steps().Tick();
    }
    c.clock = real;
}

// What the monitor's information area shows in a picture.
enum class Info6d { kSystem, kLevelSensors, kCommLog };

// The monitor on a document of its own; from step 0 on it shows the wizard at that step.
class Laser6DShot : public QWidget {
public:
    explicit Laser6DShot(int step, Info6d info = Info6d::kSystem) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new COrvaneViewLaser6D(m_document, fw::Context().equipment, nullptr, this);
        layout->addWidget(m_view);
        resize(1200, 760);
        CLaser6D* laser = fw::Context().equipment ? fw::Context().equipment->GetLaser6D() : nullptr;
        // Without the laser the alignment would stop at its first question.
        if (step >= 0 && laser && laser->IsInitialized()) {
            CAlign6dRequest request;
            request.axis = ScreenAxis();
            request.calTemplate.SetAlignTolerance(5, 50);
            m_view->OnFrameMessage(fw::Message{fw::msg::kAlign6dStart, 0, 0, request});
            for (int s = 0; s < step; ++s)
                RunWizardStep(*m_view->Wizard());
        }
        if (info == Info6d::kLevelSensors)
            m_view->Presenter().OnShowLevelSensors();
        else if (info == Info6d::kCommLog)
            m_view->Presenter().OnToggleCommLog();
        m_view->Presenter().OnTimer(CLaser6DPresenter::kTimerCapture);
        m_view->Presenter().OnTimer(CLaser6DPresenter::kTimerLog);
    }

private:
    StandinLaser m_laser;
    COrvaneDoc m_document;
    COrvaneViewLaser6D* m_view;
};

// The data page in its sheet, on a document with two axes, the first measured once.
class DataPage6dShot : public QWidget {
public:
    DataPage6dShot() {
        CCmmCalibrationTemplate plan;
        plan.SetAlignTolerance(5, 50);
        m_document.SetCalTemplate(plan);
        CAxisData x = ScreenAxis();
        x.SetId(m_document.GenerateNewAxisId());
        x.SetRequiredSteps(0, 34);
        for (int t = 0; t < kNoOfDataTypes; ++t)
            x.SetCompletedSteps(0, 34, enDataType(t));
        m_document.AddTailAxisData(&x, false);
        CAxisData y = ScreenAxis();
        y.SetAxisName("Y - Axis");
        y.SetAOM(AOM_Y);
        y.SetId(m_document.GenerateNewAxisId());
        m_document.AddTailAxisData(&y, false);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_sheet = new CPsCalWiz6d(m_document, fw::Context().equipment, {}, this);
        m_sheet->setWindowFlags(Qt::Widget);
        m_page = new CPpDataColl6d(m_document, fw::Context().equipment);
        m_sheet->AddDataPage(m_page);
        layout->addWidget(m_sheet);
        m_sheet->SetActivePage(1);
        resize(900, 560);
    }

private:
    StandinLaser m_laser;
    COrvaneDoc m_document;
    CPsCalWiz6d* m_sheet;
    CPpDataColl6d* m_page;
};

} // namespace

ScreenCatalog Calibration6dScreens() {
    return {
        {"COrvaneViewLaser6D", [] { return new Laser6DShot(-1); }},
        {"COrvaneViewLaser6D_LevelSensors", [] { return new Laser6DShot(-1, Info6d::kLevelSensors); }},
        {"COrvaneViewLaser6D_CommLog", [] { return new Laser6DShot(-1, Info6d::kCommLog); }},
        {"CAlignWiz6d_Step0", [] { return new Laser6DShot(0); }},
        {"CAlignWiz6d", [] { return new Laser6DShot(1); }},
        {"CAlignWiz6d_Step2", [] { return new Laser6DShot(2); }},
        {"CAlignWiz6d_Step3", [] { return new Laser6DShot(3); }},
        {"CAlignWiz6d_Step4", [] { return new Laser6DShot(4); }},
        {"CPpDataColl6d", [] { return new DataPage6dShot; }},
    };
}
