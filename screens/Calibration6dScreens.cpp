#include "screens/Calibration6dScreens.h"

#include "app/AppData.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/ComponentRegistry.h"
#include "framework/core/FileIO.h"
#include "framework/core/Format.h"
#include "framework/core/Messages.h"
#include "framework/core/Paths.h"
#include "instruments/Laser6D.h"
#include "runs/Align6dRequest.h"
#include "runs/ui/AlignWiz6d.h"
#include "runs/ui/PpDataColl6d.h"
#include "runs/ui/PsCalWiz6d.h"
#include "standins/winnerlms/WinnerStandin.h"
#include "views/OrvaneViewLaser6D.h"

#include <QVBoxLayout>

#include <chrono>
#include <cstdio>
#include <dlfcn.h>

namespace {

// A laser at rest near the middle of an X axis, slightly off the beam, in a warm lab.
CWinnerStandin::Reading Plausible() {
    CWinnerStandin::Reading r = WinnerDefaultReading();
    r[1] = 412.3571; // distance, mm
    r[2] = 0.0123;   // A, mrad
    r[3] = -0.0087;  // B
    r[4] = 0.0042;   // C
    r[5] = 0.0031;   // XX, mm
    r[6] = -0.0018;  // YY
    r[7] = 0.82;     // beam intensity
    r[10] = 20.41;   // air temperature
    r[11] = 758.2;   // air pressure
    r[12] = 47.0;    // humidity
    r[13] = 20.18;   // material temperature
    r[20] = 0.0151;  // measuring level, mrad
    r[21] = -0.0046; // reference level
    return r;
}

// Puts the 6-D laser of the program on the stand-in with the readings above.
class StandinLaser {
public:
    StandinLaser() {
#ifdef WINNERLMS_FILE
        fw::AppContext& c = fw::Context();
        if (!c.equipment || !c.appData)
            return;
        // The program finds its components in the user's store unless a store of its own is set.
        fw::ComponentRegistry& registry = c.components ? *c.components : fw::ComponentRegistry::PerUser();
        const std::string library =
            fw::Paths::Canonical(fw::Paths::Join(fw::Paths::ExecutableFolder(), "../lib/" WINNERLMS_FILE));
        std::string error;
        if (registry.RegisterServer(library, &error) != fw::ComResult::Ok)
            std::fprintf(stderr, "the 6-D laser stand-in was not registered: %s\n", error.c_str());
        m_handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry =
            m_handle ? reinterpret_cast<WinnerStandinFn>(dlsym(m_handle, kWinnerStandinEntry)) : nullptr;
        CWinnerStandin* standin = entry ? entry() : nullptr;
        CLaser6D* laser = c.equipment->GetLaser6D();
        if (!standin || !laser)
            return;
        // A reset of the stand-in also ends its link; a laser already on it only gets the readings.
        if (!laser->IsInitialized())
            standin->Reset();
        standin->SetReadings({Plausible()});
        if (laser->IsInitialized())
            return;
        // A configuration calibrated last month keeps the calibration-age warning away.
        const auto month = std::chrono::year_month_day(
            std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now() - std::chrono::days(30)));
        const std::string folder = c.appData->GetDefLaserFilesPath();
        fw::Paths::MakeFolders(folder);
        const std::string file = fw::Paths::Join(folder, "Screens");
        fw::WriteFileAtomic(file + ".cnf",
                            fw::Format("[WinnerLMS configuration]\r\nSerialNumber=SIM6D-0001\r\n"
                                       "CalibrationDate=%02u/%02u/%04d\r\n",
                                       unsigned(month.month()), unsigned(month.day()), int(month.year())));
        c.appData->SetCnfFilePathName(file);
        if (c.equipment->InitializeEquipment(EQUIP_API6D_RS232, 3) != 1)
            std::fprintf(stderr, "the 6-D laser stand-in did not start: %s\n",
                         c.equipment->GetLatestErrors().c_str());
        if (!c.equipment->GetCMMCtrl())
            c.equipment->InitializeEquipment(EQUIP_OFFLINE_CMM, 1);
#endif
    }
    ~StandinLaser() {
        if (m_handle)
            dlclose(m_handle);
    }
    StandinLaser(const StandinLaser&) = delete;
    StandinLaser& operator=(const StandinLaser&) = delete;

private:
    void* m_handle = nullptr;
};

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
