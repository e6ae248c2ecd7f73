/*
 * Gives the screen-shot catalog the calibration wizards, their pages and dialogs, built on the
 * equipment from the global context and on data made here. SimulatedBridge describes a rigid
 * three-axis template, and StartedDocument initialises a document from it. The shot classes
 * inherit that holder privately and list it before the wizard or page class, so the document
 * exists before the base that takes it is constructed. InfoStart fills the information page's
 * start values from the document's template.
 */
#include "screens/WizardScreens.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "runs/CalInfoChecks.h"
#include "runs/ui/DlgModifyParameters.h"
#include "runs/ui/DlgQueryADS.h"
#include "runs/ui/DlgRangeVerify.h"
#include "runs/ui/PpDataColl1d.h"
#include "runs/ui/PsCalWiz1d.h"
#include "runs/ui/PsCalWiz6d.h"

#include <memory>

namespace {

// Callers here pass it on unchecked except RangeVerifyShot, which tests it for null before
// reaching the CMM control.
CEquipmentMgr* Equipment() {
    return fw::Context().equipment;
}

// A bridge that fits the simulated CMM: X, Y and Z, linear, pitch and yaw, three runs each.
CCmmCalibrationTemplate SimulatedBridge() {
    CCmmCalibrationTemplate plan;
    plan.SetGeneralInfo("Bridge 400 x 400 x 300, rigid", "", "Bridge", "Demonstration", "Screens");
    plan.SetCompModels(0, 0);
    plan.SetCmmConst(0, 100.0);
    plan.SetCmmConst(1, 100.0);
    const struct {
        enAxisOfMeasurement aom;
        const char* name;
        double lower, upper;
    } axes[] = {{AOM_X, "X - Axis", -250.0, 150.0},
                {AOM_Y, "Y - Axis", -200.0, 200.0},
                {AOM_Z, "Z - Axis", -250.0, 50.0}};
    // Declared outside the axis loop, so the numbering continues from one axis to the next.
    uint32_t order = 0;
    for (const auto& a : axes) {
        CAxisData axis(AT_RIGID, a.name);
        axis.SetAOM(a.aom);
        // SetNominalLimits takes the upper limit before the lower, the reverse of the struct's
        // field order.
        axis.SetNominalLimits(a.upper, a.lower, 1.0);
        axis.SetLimits(a.upper, a.lower);
        axis.SetNominalIncrement(25.0);
        axis.SetADS(ADS_POSITIVE);
        axis.SetReqNoOfRuns(3);
        axis.SetNoOfSamplesPerStep(2);
        axis.SetStabilityLinear(1.0);
        axis.SetStabilityAngle(1.0);
        axis.SetPerVel(40);
        axis.SetPerAccel(30);
        axis.SetStartOffset(5);
        axis.SetStopOffset(5);
        axis.SetRollMethod(RM_DIRECT);
        // Only linear, pitch and yaw take the running index: X gets 0, 1 and 2 for those three
        // types in the order they come among the data types, Y 3, 4 and 5, Z 6, 7 and 8, and every
        // other type gets 1000.
        for (int type = 0; type < kNoOfDataTypes; ++type)
            axis.SetMeasIndex(type,
                              type == DT_LINEAR || type == DT_PITCH || type == DT_YAW ? order++ : 1000u);
        plan.GetAxisList().push_back(axis);
    }
    return plan;
}

// A calibration started on the simulated bridge.
struct StartedDocument {
    StartedDocument() {
        CCalInfo info = CCalInfoChecks::MakeCalInfo("M Keller", "20211047", "Bridge 400.cct", 9);
        document.Initialize(SimulatedBridge(), info, true);
        document.SetPromptForPath(0);
    }
    COrvaneDoc document;
};

CPpCalibrationInfo::Start InfoStart(const COrvaneDoc& doc) {
    CPpCalibrationInfo::Start start;
    start.date = "December 15, 2026  09:30";
    start.personel = "M Keller";
    start.serial = "20211047";
    start.templateName = "Bridge 400.cct";
    start.calTemplate = doc.GetCalTemplate();
    start.description = start.calTemplate.GetDescription();
    start.humidityPosition = 9;
    start.personelList = {"M Keller", "J Brandt"};
    return start;
}

class Wizard1dShot : private StartedDocument, public CPsCalWiz1d {
public:
    // StartedDocument is listed first among the bases, so document is constructed and initialised
    // before CPsCalWiz1d receives it here.
    explicit Wizard1dShot(int page) : CPsCalWiz1d(document, Equipment()) {
        InfoPage().SetStart(InfoStart(document));
        // The info page gets its start values before Start opens the given page, 0 or 1 in the
        // catalog below.
        Start(page);
    }
};

class Wizard6dShot : private StartedDocument, public CPsCalWiz6d {
public:
    Wizard6dShot() : CPsCalWiz6d(document, Equipment()) {
        InfoPage().SetStart(InfoStart(document));
        Start(0);
    }
};

struct AxisHolder {
    CAxisData axis = SimulatedBridge().GetAxisList()[0];
};

class RangeVerifyShot : private AxisHolder, public CDlgRangeVerify {
public:
    // AxisHolder comes first among the bases, so axis already holds the simulated bridge's first
    // axis when the dialog takes it.
    RangeVerifyShot() : CDlgRangeVerify(axis, Equipment() ? Equipment()->GetCMMCtrl() : nullptr) {
        // Where the machine stands when the operator checks the start.
        if (CCMMCtrl* cmm = Equipment() ? Equipment()->GetCMMCtrl() : nullptr)
            cmm->MoveTo(-238.6f, 0.0f, 0.0f, 0.0f, 0);
        // Queued, so OnCheckStart runs from the event loop after construction ends, with the
        // machine already moved to the position above.
        QMetaObject::invokeMethod(
            this, [this] { OnCheckStart(); }, Qt::QueuedConnection);
    }
};

class InfoShot : private StartedDocument, public CPpCalibrationInfo {
public:
    explicit InfoShot(const char* personel = nullptr) : CPpCalibrationInfo(document, Equipment(), {}) {
        // A non-null personel replaces the name InfoStart puts in; the default null keeps it.
        Start start = InfoStart(document);
        if (personel)
            start.personel = personel;
        SetStart(start);
        OnInitDialog();
        setWindowTitle(kCaption);
        resize(640, 420);
    }
};

} // namespace

ScreenCatalog WizardScreens() {
    return {
        {"CPsCalWiz1d", [] { return static_cast<QWidget*>(new Wizard1dShot(0)); }},
        {"CPpCalibrationInfo", [] { return static_cast<QWidget*>(new InfoShot); }},
        // A one-word calibrator is refused, and the page says what it expects.
        {"CPpCalibrationInfo_OneWordPersonnel", [] { return static_cast<QWidget*>(new InfoShot("Tester")); }},
        {"CPpDataColl1d", [] { return static_cast<QWidget*>(new Wizard1dShot(1)); }},
        {"CPsCalWiz6d", [] { return static_cast<QWidget*>(new Wizard6dShot); }},
        {"CDlgModifyParameters",
         [] { return static_cast<QWidget*>(new CDlgModifyParameters(SimulatedBridge().GetAxisList()[1])); }},
        {"CDlgRangeVerify", [] { return static_cast<QWidget*>(new RangeVerifyShot); }},
        {"CDlgQueryADS", [] { return static_cast<QWidget*>(new CDlgQueryADS); }},
    };
}
