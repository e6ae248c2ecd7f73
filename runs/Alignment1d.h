#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"

#include "devices/CMMTypes.h"

#include <optional>
#include <string>

class CCMMCtrl;
class CEquipmentMgr;
class COrvaneDoc;

// The steps of aligning the 1-D laser (or the level) with one CMM axis: which instruction page
// belongs to the axis, error kind, machine model and laser, where the alignment's start and end
// lie, and the three CMM actions Move Start, Reset and Move End with the order the operator is led
// through them. A move is started, then polled every 100 ms by the window's timer so the window
// stays alive while the machine travels.
class CAlignment1d {
public:
    enum Action { kMoveStart = 1, kReset = 2, kMoveEnd = 3 };
    enum class Poll { kWaiting, kDone };

    static constexpr int kPollMs = 100;
    static constexpr int kWaitLimitMs = 30000;
    static constexpr int kSettleMs = 1000;
    static constexpr double kPositionTolerance = 1.0; // mm

    struct Pages {
        std::string special; // the page of this laser maker or machine model, shown when it exists
        std::string general;
    };

    CAlignment1d(CEquipmentMgr* equipment, const COrvaneDoc& document);

    // The page name of an axis index (0..2 X, Y, Z, 3 none), display data type, VolComp model,
    // roll method and axis type, without the step number.
    static std::string PageName(int axisIndex, int dataType, int model, int rollMethod, int axisType);
    // The two candidate files of step (from 0) under the program-files folder.
    static Pages PagePaths(const std::string& programFiles, const std::string& name, unsigned step, int model,
                           int laserType);

    // Starts aligning: the laser's expansion coefficient, the CMM's alignment speeds and the
    // advanced parameters of the template. The window shows step 0 afterwards.
    void AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis);
    bool Active() const { return m_active; }
    // Ends the alignment (abort or finish): no axis, no template, no move.
    void Clear();
    // The page file of the step: the special page when it exists, else the general one; none when
    // neither exists.
    std::optional<std::string> PageFile(unsigned step) const;

    bool GetAlignmentLimits(double& start, double& end) const;
    // Where an alignment of the axis in the sense starts and ends: inside the limits by the start
    // and stop offsets and the hysteresis travel. False for an undetermined sense.
    // The CMM's alignment speeds and accelerations and the template's alignment parameters; the
    // first parameter the CMM refuses is shown and ends the set-up.
    static void SetupCmmForAlignment(CCMMCtrl& cmm, CCmmCalibrationTemplate& calTemplate);
    static bool AlignmentLimits(const CAxisData& axis, int sense, double& start, double& end);
    int SelectedAction() const { return m_action; }
    bool StraightnessMode() const;
    int LaserMode() const { return m_laserMode; }
    // The jog-box toggle: the next action, or the previous in the straightness modes.
    void Toggle();

    // Starts Move Start or Move End; false when it stopped before the wait (no limits, no position,
    // the machine could not be started).
    bool BeginMove(Action which);
    // One poll of the running move; kDone once it ended, checked and chose the next action.
    Poll Tick();
    bool Moving() const { return m_phase != Phase::kIdle; }
    // The operator gave up waiting; the machine is not told anything.
    void AbortWait();
    void Reset();
    // The selected action: Reset at once, a move started (true when a wait follows).
    bool RunSelected();

    // The text of the wizard's status pane.
    const std::string& StatusText() const { return m_status; }
    // Whether a 1-D calibration wizard or a single-axis measurement dialog waits for the result.
    bool OwnerOpen() const;

private:
    enum class Phase { kIdle, kWaiting, kSettling };
    CCMMCtrl* Cmm() const;
    void FinishMove();

    CEquipmentMgr* m_equipment;
    const COrvaneDoc& m_document;
    bool m_active = false;
    CCmmCalibrationTemplate m_template;
    CAxisData m_axis;
    int m_aom = AOM_NONE;
    int m_axisIndex = 3;
    int m_sense = ADS_UNSET;
    int m_laserMode = -1;
    int m_action = kMoveStart;
    Phase m_phase = Phase::kIdle;
    Action m_moving = kMoveStart;
    tagCMMPOS m_target;
    int m_elapsedMs = 0;
    std::string m_status = "System Ready";
};
