/*
 * Decides whether the calibration wizard may start and, if so, which one. Run needs the CMM homed
 * through the Ui, then picks the 1-D or 6-D path from the lasers that answer. For a document
 * already started it checks the stored template against the CMM. It then brings an open wizard to
 * the front or opens a new one filled by MakeSheetStart. The only shared state is the document,
 * the equipment and the application context's clock, prompt and main window.
 */
#include "runs/CalWizardStart.h"

#include "app/AppData.h"
#include "app/CommandIds.h"
#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Clock.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/MessageSink.h"
#include "framework/core/Prompt.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"
#include "instruments/LevelCtrl.h"
#include "runs/CalInfoChecks.h"
#include "runs/LocalTimeText.h"

#include <chrono>

namespace {

bool Alive(CInstrument* instrument) {
    return instrument && instrument->IsAlive();
}

// The laser's own calibration, when its date is known, lies too far back.
bool CalibrationTooOld(const CLaser6D& laser, std::string& dateText) {
    // GetCalDate fills dateText. An empty text means the date is unknown, and an unknown date
    // never counts as too old.
    const auto date = laser.GetCalDate(dateText);
    if (dateText.empty())
        return false;
    const auto age = fw::Context().clock->Now() - date;
    // 730 days times 24 gives 17520 hours.
    return age > std::chrono::hours(24 * CCalWizardStart::kMaxLaserCalibrationAgeDays);
}

} // namespace

CCalWizardStart::SheetStart CCalWizardStart::MakeSheetStart(const COrvaneDoc& doc) {
    const CCalInfo info = doc.GetCalInfo();
    const CCmmCalibrationTemplate calTemplate = doc.GetCalTemplate();
    SheetStart start;
    // A new calibration is dated when it starts: a new document keeps the date of the one before.
    const bool newCalibration = info.GetMachineTemplate().empty();
    // An earlier calibration's date is stored as seconds since the epoch and is turned back into a
    // time point before it is formatted.
    start.date =
        LocalTimeText(newCalibration ? fw::Context().clock->Now()
                                     : std::chrono::system_clock::from_time_t(std::time_t(info.GetCalDate())),
                      kDateFormat);
    start.personel = info.GetCalPersonel();
    start.serial = info.GetCmmSerialNo();
    start.templateName = info.GetMachineTemplate();
    start.description = calTemplate.GetDescription();
    // Integer division by the step of 5: a humidity of 47 gives slider position 9, the same as 45.
    start.humidityPosition = info.GetHumidity() / CCalInfoChecks::kHumidityStep;
    start.calTemplate = calTemplate;
    if (const CAppData* settings = fw::Context().appData)
        for (unsigned i = 0; i < settings->GetMaxPersonel(); ++i)
            if (std::string name = settings->GetCalPersonel(i); !name.empty())
                start.personelList.push_back(name);
    // 0 is the information page and 1 is the data page.
    start.startPage = newCalibration ? 0 : 1;
    return start;
}

CCalWizardStart::Outcome CCalWizardStart::Run(COrvaneDoc& doc, CEquipmentMgr* equipment, Ui& ui) {
    CCMMCtrl* cmm = equipment ? equipment->GetCMMCtrl() : nullptr;
    // Without an equipment manager or a CMM, or when homing is refused, nothing is started and no
    // box is shown here.
    if (!cmm || !ui.Home(*cmm))
        return kNotStarted;

    CLaser1D* laser1d = equipment->GetLaser1D();
    CLaser6D* laser6d = equipment->GetLaser6D();
    // The level stands in the 1-D place only when no 1-D laser exists, so a connected 1-D laser
    // hides the level here.
    bool use1d = laser1d ? Alive(laser1d) : Alive(equipment->GetLevelCtrl());
    bool use6d = Alive(laser6d);
    // Only when both places answer is the operator asked.
    if (use1d && use6d) {
        // The choice offers the two lasers; with the level in the 1-D place it would cancel itself.
        if (!laser1d) {
            fw::MessageBox(kLevelWithout1dLaser, fw::MB_ICONEXCLAMATION);
            return kNotStarted;
        }
        const int choice = ui.ChooseLaser();
        if (choice != 0 && choice != 1)
            return kNotStarted;
        use1d = choice == 1;
        // Choice 1 keeps the 1-D laser alone and choice 0 keeps the 6-D laser alone.
        use6d = choice == 0;
    } else if (!use1d && !use6d) {
        fw::MessageBox(kNoLaser, fw::MB_ICONEXCLAMATION);
        return kNotStarted;
    }
    if (use1d)
        if (fw::MessageSink* frame = fw::Context().mainWindow)
            frame->Send(cmd::kViewLaser1D);

    // A template name in the document marks a calibration started before. Only such a document is
    // checked against the CMM.
    const bool startedBefore = !doc.GetCalInfo().GetMachineTemplate().empty();
    if (startedBefore) {
        // A fact the CMM did not give is told as such, not as a template that does not fit.
        const CCalInfoChecks::CmmFacts facts = CCalInfoChecks::ReadCmm(cmm);
        if (const std::string notRead = CCalInfoChecks::NotReadText(facts, cmm); !notRead.empty()) {
            fw::MessageBox(notRead, fw::MB_ICONEXCLAMATION);
            return kNotStarted;
        }
        if (!CCalInfoChecks::IsCompatible(doc.GetCalTemplate(), facts)) {
            if (!doc.GetWizard1d() && !doc.GetWizard6d()) {
                fw::MessageBox(kTemplateMismatch, fw::MB_ICONEXCLAMATION);
                return kNotStarted;
            }
            if (fw::MessageBox(kTemplateMismatchWizardOpen, fw::MB_YESNO | fw::MB_ICONEXCLAMATION) == fw::IDYES)
                ui.FinishWizard(doc.GetWizard1d() == nullptr);
            // Whatever the answer, no wizard is focused or opened on this call.
            return kNotStarted;
        }
    }

    if (use1d) {
        if (doc.GetWizard1d()) {
            ui.FocusWizard(false);
            return kFocused;
        }
        SheetStart start = MakeSheetStart(doc);
        // The laser's humidity is taken only for a new calibration and only from a laser that does
        // not take it by hand. A started document keeps its stored value.
        if (!startedBefore && laser1d && !laser1d->SupportsManualHumidity()) {
            laser1d->Capture(CAPTURE_ENVIRONMENT);
            int humidity = 0;
            double air = 0, m1 = 0, m2 = 0, m3 = 0, pressure = 0;
            laser1d->GetEnvData(humidity, air, m1, m2, m3, pressure);
            start.humidityAutomatic = true;
            start.humidity = humidity;
            // For example, a measured 62 % gives slider position 12.
            start.humidityPosition = humidity / CCalInfoChecks::kHumidityStep;
        }
        ui.OpenWizard(false, start);
        return kOpened;
    }
    if (doc.GetWizard6d()) {
        ui.FocusWizard(true);
        return kFocused;
    }
    std::string dateText;
    // Only the 6-D path checks the laser's own calibration age.
    if (CalibrationTooOld(*laser6d, dateText)) {
        fw::Context().prompt->Ask(fw::Format(kLaserCalibrationOld, dateText.c_str()), "Warning",
                                  fw::MB_ICONEXCLAMATION, 0);
        return kNotStarted;
    }
    ui.OpenWizard(true, MakeSheetStart(doc));
    return kOpened;
}
