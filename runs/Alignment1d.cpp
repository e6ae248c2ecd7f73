/*
 * Guides the manual alignment of a 1-D laser, or a level for direct roll, to one CMM axis by
 * moving the machine between the two ends of its travel and zeroing the instrument in between.
 * AlignAxis copies the template and axis, reads the laser's measurement mode and sets up the CMM.
 * RunSelected then either resets the instrument or starts a move; the caller calls Tick until it
 * returns kDone, after which FinishMove checks the reached position and selects the next action.
 * Outside straightness mode the actions cycle start, reset, end. In straightness mode they cycle
 * start, end, reset. PageFile picks the help page for each step.
 */
#include "runs/Alignment1d.h"

#include "cmm/CMMCtrl.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "instruments/Laser1D.h"
#include "instruments/LevelCtrl.h"
#include "instruments/ResultCodes.h"
#include "runs/RunEquipment.h"
#include "runs/RunTexts.h"

#include <cmath>

namespace {

// Shown by FinishMove when the reached position is off the target on any axis by more than
// kPositionTolerance.
constexpr const char* kNoResponse =
    "Cmm failed to respond to the move command\nCheck that the commanded position "
    "is inside the machine s/w limits\nYou may be able to use the Offsets button "
    "to overcome this problem";

bool IsStraightness(int mode) {
    return mode == MEAS_MODE_STRAIGHTNESS_LONG || mode == MEAS_MODE_STRAIGHTNESS_SHORT;
}

// Gives a reference to the coordinate of pos along axis aom. Any value other than AOM_X or AOM_Y
// selects z, so callers check the range first.
float& AxisCoordinate(tagCMMPOS& pos, int aom) {
    switch (aom) {
    case AOM_X:
        return pos.x;
    case AOM_Y:
        return pos.y;
    default:
        return pos.z;
    }
}

} // namespace

CAlignment1d::CAlignment1d(CEquipmentMgr* equipment, const COrvaneDoc& document)
    : m_equipment(equipment), m_document(document) {}

CCMMCtrl* CAlignment1d::Cmm() const {
    return m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
}

// Builds the help-page stem from the axis, data type and machine settings. For example, axis 1,
// DT_PITCH, model 1 and a deflection axis type give "Y_Pitch_DeflectionCmm_Deflection". An index
// outside 0..2 gives no prefix.
std::string CAlignment1d::PageName(int axisIndex, int dataType, int model, int rollMethod, int axisType) {
    static const char* prefixes[] = {"X_", "Y_", "Z_"};
    std::string name = axisIndex >= 0 && axisIndex < 3 ? prefixes[axisIndex] : "";
    const bool xOrY = axisIndex == 0 || axisIndex == 1;
    switch (dataType) {
    case DT_LINEAR:
        name += "Linear";
        break;
    case DT_HOR_STRAIGHTNESS:
        name += "StrHor";
        break;
    case DT_VER_STRAIGHTNESS:
        name += "StrVer";
        break;
    case DT_ROLL:
        // The Y-axis test with model 2 is checked first, so it wins over the arm variant.
        if (axisIndex == 1 && model == 2)
            name += "Roll_DeflectionCmm";
        else if (xOrY && rollMethod == RM_FROM_STRAIGHTNESS && model == 7)
            name += "RollArm";
        else
            name += "Roll";
        break;
    case DT_PITCH:
        name += axisIndex == 1 && model == 1 ? "Pitch_DeflectionCmm" : "Pitch";
        break;
    case DT_YAW:
        name += "Yaw";
        break;
    default:
        break;
    }
    // Any axis type from AT_DEFLECTION_LINE to AT_DEFLECTION_2 inclusive adds the suffix.
    if (axisType >= AT_DEFLECTION_LINE && axisType <= AT_DEFLECTION_2)
        name += "_Deflection";
    return name;
}

// Returns a preferred path and a fallback path. step is zero-based, so name "X_Linear" with step 0
// gives "X_Linear1.htm".
CAlignment1d::Pages CAlignment1d::PagePaths(const std::string& programFiles, const std::string& name,
                                            unsigned step, int model, int laserType) {
    const std::string folder = programFiles + "/Maintix/Orvane/Wiz Help/";
    const std::string file = fw::Format("%s%u.htm", name.c_str(), step + 1);
    const std::string general = folder + file;
    switch (model) {
    // These models put both paths in a subfolder, so they never fall back to the common page.
    case 3:
        return {folder + "Horizontal/" + file, folder + "Horizontal/" + file};
    case 8:
        return {folder + "FLEX_XY_MEAS/" + file, folder + "FLEX_XY_MEAS/" + file};
    case 7:
        // The machine maker's page first; without it the generic page still guides the operator.
        return {folder + "Ren_MT_" + file, general};
    default:
        break;
    }
    switch (laserType) {
    case EQUIP_RENISHAW_PC10:
    case EQUIP_RENISHAW_PCM10:
    case EQUIP_RENISHAW_USB:
        return {folder + "Ren_" + file, general};
    case EQUIP_HP_RS232:
    case EQUIP_HP_USB:
    case EQUIP_OFFLINE_LASER:
    case EQUIP_HP5530_USB:
        return {folder + "HP_" + file, general};
    default:
        // Unlisted laser types have no preferred page; the empty special path tells PageFile to
        // skip it.
        return {"", general};
    }
}

// Prefers the special page when it exists, then the general one, and returns nothing when neither
// file exists. laserType stays 0 without an equipment manager.
std::optional<std::string> CAlignment1d::PageFile(unsigned step) const {
    int laserType = 0;
    if (m_equipment)
        m_equipment->GetEquipType(EQUIP_CATEGORY_LASER_1D, laserType);
    const int model = m_template.GetVolCompModel();
    const std::string name = PageName(m_axisIndex, m_document.GetDisplayDataType(), model,
                                      m_axis.GetRollMethod(), m_axis.GetAxisType());
    const Pages pages = PagePaths(fw::Paths::ProgramFiles(), name, step, model, laserType);
    if (!pages.special.empty() && fw::Paths::Exists(pages.special))
        return pages.special;
    if (fw::Paths::Exists(pages.general))
        return pages.general;
    return std::nullopt;
}

// Must run before any move. It stores copies of the template and axis, marks the alignment active,
// and takes the axis and its sense from the axis data.
void CAlignment1d::AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis) {
    m_template = calTemplate;
    m_axis = axis;
    m_active = true;
    m_aom = axis.GetAOM();
    // 3 stands for an axis that is not X, Y or Z, so PageName adds no axis prefix.
    m_axisIndex = m_aom >= AOM_X && m_aom <= AOM_Z ? m_aom : 3;
    m_sense = axis.GetADS();
    m_phase = Phase::kIdle;
    m_action = kMoveStart;
    // -1 matches no straightness mode, so without a laser reply the non-straightness order
    // applies.
    m_laserMode = -1;
    CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr;
    if (laser) {
        enMeasMode mode{};
        if (laser->GetMeasurementMode(mode) == instr::kSuccess)
            m_laserMode = mode;
        if (laser->SetExpCoeff(axis.GetScaleExpCoeff()) == instr::kErrExpCoeff)
            fw::MessageBox(laser->GetErrorCause(), fw::MB_ICONEXCLAMATION);
        if (laser->Capture(CAPTURE_ALL) == instr::kSuccess) {
            std::string text;
            enStatusIFM status{};
            laser->GetStatusIFM(text, status);
        }
    }
    if (CCMMCtrl* cmm = Cmm())
        SetupCmmForAlignment(*cmm, m_template);
}

// Applies the template's alignment velocity and acceleration equally to x, y and z, then writes
// each alignment parameter whose current value differs. At the first parameter the controller
// rejects, one message is shown and the remaining parameters are left as they are.
void CAlignment1d::SetupCmmForAlignment(CCMMCtrl& cmm, CCmmCalibrationTemplate& calTemplate) {
    tagCMMAXES vel;
    vel.x = vel.y = vel.z = float(calTemplate.GetAlignPerVel());
    vel.w = -1.0f;
    cmm.SetupPerMaxVel(vel);
    tagCMMAXES accel;
    accel.x = accel.y = accel.z = float(calTemplate.GetAlignPerAccel());
    accel.w = -1.0f;
    cmm.SetupPerMaxAccel(accel);
    for (const auto& [key, value] : calTemplate.GetParMapAlign()) {
        std::string current;
        // Skips the write only when the read succeeds and already matches; a failed read still
        // leads to a write.
        if (cmm.GetParameter(key, current) == CMM_READY && current == value)
            continue;
        if (cmm.SetParameter(key, value) != CMM_READY) {
            fw::MessageBox(fw::Format(CRunTexts::kParameterFailed, key.c_str(), value.c_str()),
                           fw::MB_ICONEXCLAMATION);
            break;
        }
    }
}

// After this GetAlignmentLimits fails, so BeginMove refuses until AlignAxis runs again.
void CAlignment1d::Clear() {
    m_active = false;
    m_phase = Phase::kIdle;
    m_template = CCmmCalibrationTemplate();
    m_axis = CAxisData();
}

bool CAlignment1d::GetAlignmentLimits(double& start, double& end) const {
    return m_active && AlignmentLimits(m_axis, m_sense, start, end);
}

// Example with positive sense, limits -500 and 500, start offset 10, stop offset 20 and hysteresis
// 5: start is -490 and end is 475. Negative sense gives 490 and -475. Any other sense returns
// false and leaves start and end untouched.
bool CAlignment1d::AlignmentLimits(const CAxisData& axis, int sense, double& start, double& end) {
    double upper = 0.0, lower = 0.0;
    axis.GetLimits(upper, lower);
    const double startOffset = axis.GetStartOffset();
    const double stopOffset = axis.GetStopOffset();
    const double hysteresis = axis.GetHysteresisIncrement();
    if (sense == ADS_POSITIVE) {
        start = lower + startOffset;
        end = upper - stopOffset - hysteresis;
        return true;
    }
    if (sense == ADS_NEGATIVE) {
        start = upper - startOffset;
        end = lower + stopOffset + hysteresis;
        return true;
    }
    return false;
}

bool CAlignment1d::StraightnessMode() const {
    return IsStraightness(m_laserMode);
}

// Steps the selected action by one, wrapping between kMoveStart and kMoveEnd. Straightness mode
// steps backwards, matching its reversed order.
void CAlignment1d::Toggle() {
    if (StraightnessMode())
        m_action = m_action == kMoveStart ? kMoveEnd : m_action - 1;
    else
        m_action = m_action == kMoveEnd ? kMoveStart : m_action + 1;
}

// Needs a CMM, no move in progress, and an active alignment with a known sense. The target keeps
// the current position on the other axes and changes only the aligned axis.
bool CAlignment1d::BeginMove(Action which) {
    CCMMCtrl* cmm = Cmm();
    double start = 0.0, end = 0.0;
    if (!cmm || m_phase != Phase::kIdle || !GetAlignmentLimits(start, end))
        return false;
    tagCMMPOS position;
    if (cmm->GetPosition(position) != CMM_READY)
        return false;
    const bool positive = m_axis.GetLaserAlignedPositive() == 1;
    // When the laser is not aligned positive, kMoveStart drives to the end limit and kMoveEnd
    // drives to the start limit.
    const bool toStart = (which == kMoveStart) == positive;
    m_target = position;
    if (m_aom >= AOM_X && m_aom <= AOM_Z)
        AxisCoordinate(m_target, m_aom) = float(toStart ? start : end);
    if (cmm->SetEStopState(0, "") == CMM_ERROR)
        return false;
    cmm->MoveTo(m_target, 0);
    if (cmm->SetEStopState(0, "") == CMM_ERROR)
        return false;
    m_moving = which;
    m_phase = Phase::kWaiting;
    m_elapsedMs = 0;
    m_status = "Waiting for CMM...";
    return true;
}

// Elapsed time is the number of calls times kPollMs, so it matches real time only when the caller
// calls at that interval.
CAlignment1d::Poll CAlignment1d::Tick() {
    CCMMCtrl* cmm = Cmm();
    if (!cmm) {
        m_phase = Phase::kIdle;
        return Poll::kDone;
    }
    switch (m_phase) {
    case Phase::kWaiting: {
        const enCMMStatus status = cmm->GetStatus(0);
        // Settling starts once the CMM stops reporting busy or kWaitLimitMs passes. The status
        // reads "Ready" only for CMM_READY.
        if (status == CMM_BUSY && m_elapsedMs < kWaitLimitMs) {
            m_elapsedMs += kPollMs;
            return Poll::kWaiting;
        }
        if (status == CMM_READY)
            m_status = "Ready";
        m_phase = Phase::kSettling;
        m_elapsedMs = 0;
        return Poll::kWaiting;
    }
    case Phase::kSettling:
        m_elapsedMs += kPollMs;
        if (m_elapsedMs < kSettleMs)
            return Poll::kWaiting;
        // Tick returns kDone whatever FinishMove finds.
        FinishMove();
        return Poll::kDone;
    default:
        return Poll::kDone;
    }
}

// Tick has already checked Cmm() before calling this. On a failed position read, or a position off
// target, the selected action stays, so the same move can be tried again.
void CAlignment1d::FinishMove() {
    m_phase = Phase::kIdle;
    tagCMMPOS position;
    if (Cmm()->GetPosition(position) != CMM_READY)
        return;
    if (std::fabs(position.x - m_target.x) > kPositionTolerance ||
        std::fabs(position.y - m_target.y) > kPositionTolerance ||
        std::fabs(position.z - m_target.z) > kPositionTolerance) {
        fw::MessageBox(kNoResponse, fw::MB_ICONEXCLAMATION);
        return;
    }
    const bool straightness = StraightnessMode();
    if (m_moving == kMoveStart)
        m_action = straightness ? kMoveEnd : kReset;
    else
        m_action = straightness ? kReset : kMoveStart;
}

// Sends nothing to the CMM. It only returns to idle, so Tick reports done and a new move can
// start.
void CAlignment1d::AbortWait() {
    if (m_phase == Phase::kIdle)
        return;
    m_phase = Phase::kIdle;
    m_status = "Move aborted";
}

void CAlignment1d::Reset() {
    // For direct roll, the level is reset instead of the laser, and kMoveEnd is then selected in
    // either mode.
    if (m_axis.GetRollMethod() == RM_DIRECT && m_document.GetDisplayDataType() == DT_ROLL) {
        if (CLevelCtrl* level = m_equipment ? m_equipment->GetLevelCtrl() : nullptr)
            level->Reset();
        else
            fw::MessageBox(CRunEquipment::kNoLevelConnected, fw::MB_ICONEXCLAMATION);
        m_action = kMoveEnd;
        return;
    }
    if (CLaser1D* laser = m_equipment ? m_equipment->GetLaser1D() : nullptr)
        laser->Reset(RESET_ZERO);
    m_action = StraightnessMode() ? kMoveStart : kMoveEnd;
}

// Returns true only when a move was started. A reset returns false, since there is nothing for
// Tick to wait on.
bool CAlignment1d::RunSelected() {
    if (m_action == kReset) {
        Reset();
        return false;
    }
    return BeginMove(Action(m_action));
}

// True while the document holds either the 1-D wizard or the axis measurement dialog.
bool CAlignment1d::OwnerOpen() const {
    return m_document.GetWizard1d() || m_document.GetAxisMeasDialog();
}
