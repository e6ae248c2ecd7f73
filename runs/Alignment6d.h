#pragma once

#include "devices/CMMTypes.h"
#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"

#include <cstdint>
#include <functional>
#include <string>

class CCMMCtrl;
class CEquipmentMgr;
class CLaser6D;
class COrvaneDoc;
class CPosMonitorModel;

// The alignment of the 6-D laser with one CMM axis, led step by step and moving the CMM itself
// where it can: it finds the axis of motion and its sense from two small moves, brings the sensor
// head onto the beam at the start of the axis, drives to the end to show the beam's slope, returns
// and checks the straightness readings against the template's tolerance. Every CMM action runs as
// timer-driven phases: a move is started, then the window's poll timer advances it (waits for the
// CMM have a time limit, settling waits run on the program's clock), and the operator can stop the
// wait at any time.
class CAlignment6d {
public:
    enum class Action { kNone, kAutoDetect, kTranslations, kRotation, kMoveToInitPos };
    enum class Poll { kWaiting, kDone };

    static constexpr int kPollMs = 100;
    static constexpr int kTestIntervalMs = 1000;
    // The longest a single CMM move of the alignment may take.
    static constexpr uint64_t kCmmWaitLimitMs = 120000;
    static constexpr double kDelta = 0.1; // mm, the auto-detection moves
    static constexpr int kChoiceCount = 8;

    // One reading of the laser: the distance along the beam and the two straightness sensors (mm).
    struct Reading {
        double linear = 0.0, xx = 0.0, yy = 0.0;
    };
    // Axis of measurement, axis of alignment (for Z) and direction sense.
    struct Orientation {
        int aom = AOM_NONE;
        int aoa = AOA_NONE;
        int sense = ADS_UNSET;
        bool operator==(const Orientation&) const = default;
    };
    // The half-widths of the monitor zones of the rotation step, mm.
    struct Zones {
        double nearMm = 0.0, farMm = 0.0;
    };

    // What the wizard window shows and where the alignment's end goes.
    class Display {
    public:
        virtual ~Display() = default;
        // Texts, buttons or state changed: the window shows them again.
        virtual void Changed() = 0;
        // The 1000 ms alignment test runs between actions.
        virtual void SetTestTimer(bool on) = 0;
        // Finished (with the aligned axis) or aborted, to the laser view.
        virtual void Finished(const CAxisData& aligned) = 0;
        virtual void Aborted() = 0;
    };

    CAlignment6d(CEquipmentMgr* equipment, const COrvaneDoc& document, CPosMonitorModel& monitor,
                 Display& display);

    // Which axis and sense the two moves show: the first matching line of the classification
    // table wins over the ones before it; no match keeps the previous orientation.
    static Orientation Classify(const Reading& base, const Reading& movedX, const Reading& movedY,
                                Orientation previous);
    // Shifts the initial position so that both straightness readings (mm) become zero.
    static void CorrectInitialPosition(tagCMMPOS& position, const Orientation& o, bool auxRoll, double xx,
                                       double yy);
    // Tolerance t (µm), tolerance per length u (µm/m), alignment start and end (mm).
    static Zones RotationZones(double t, double u, double start, double end);
    // Both straightness readings (µm) within t + u × axis length (m).
    static bool WithinTolerance(double xxUm, double yyUm, double t, double u, double lengthFactor);
    // The eight manual choices: X, Y, Z from X, Z from Y, each positive then negative.
    static Orientation ChoiceOrientation(int choice);
    // Status pane 0, e.g. "ALIGNMENT AXIS: Z - Axis from Y, Positive".
    static std::string AxisIndicator(const Orientation& o);

    // Starts aligning a copy of the axis; the window shows step 0 afterwards.
    void AlignAxis(const CCmmCalibrationTemplate& calTemplate, const CAxisData& axis);
    bool Active() const { return m_active; }

    unsigned Step() const { return m_step; }
    bool Busy() const { return m_busy || m_stepRunning; }
    Action Running() const { return m_action; }
    Orientation Current() const { return m_orientation; }
    const tagCMMPOS& InitialPosition() const { return m_initial; }
    // Set by the translations and kept by a move back to it; a coordinate of 0 is a position too.
    bool InitialPositionKnown() const { return m_initialKnown; }
    double AxisLengthFactor() const { return m_lengthFactor; }
    bool Aligned() const { return m_aligned; }
    const CAxisData& Axis() const { return m_axis; }
    const std::string& Instruction() const { return m_instruction; }
    const std::string& Title() const { return m_title; }
    const std::string& NextText() const { return m_nextText; }
    bool NextEnabled() const { return m_nextEnabled; }
    bool Animating() const { return m_animation; }
    const std::string& StatusText() const { return m_status; }
    // What the CMM does while an action drives it, in a run's words for the main window's CMM pane
    // ("Moving...", "Stabilizing..."); empty while no action runs.
    std::string CmmActivity() const;
    // The CMM's state for that pane once an action has ended: its status, or not connected.
    std::string CmmState() const;
    std::string AlignedIndicator() const { return m_aligned ? "ALIGNED" : "NOT ALIGNED"; }

    // The monitor's context menu.
    bool CanAutoDetect();
    bool CanChoose(int choice) const;
    bool IsChosen(int choice) const;
    bool CanTranslate() const;
    bool CanRotate();
    bool CanMoveToInitPos() const;
    bool CanAbort() const { return !Busy(); }
    void Choose(int choice);
    // Starts an action of the menu; false when it did not start (the wizard is busy, or the
    // preparation refused and told the operator).
    bool Start(Action action);

    // Next button and jog-box Done key.
    void SetNextWizardStep();
    // The alignment test on the laser's current reading.
    bool IsAligned();
    // One pass of the poll timer while an action runs.
    Poll Tick();
    // The operator stops the running action; the CMM is not told anything.
    void AbortAction();
    // Ends the alignment without result (the Abort command, or the owner going away).
    void Abort();

private:
    CCMMCtrl* Cmm() const;
    CLaser6D* Laser() const;
    bool OrientationKnown() const;
    uint64_t Now() const;
    void Notify() { m_display.Changed(); }

    void SetWizardStep(unsigned step);
    // The action of the step did not start: the wizard stays where it was before Next.
    void RefuseStep();
    void ContinueStep();
    // One stage of the current step: it either ends the step or starts the action it waits for.
    void StepStage();
    void EndStep();
    void FinishAlignment();
    bool AlignmentLimits(double& start, double& end) const;
    void MonitorZones(double innerUm);

    bool Prepare();
    void FinishAction(const std::string& message, const std::string& status = "");
    // Capture and readings; false after telling why (the action then ends).
    bool Read(Reading& reading, bool withLinear);
    bool ReadPosition(tagCMMPOS& position);
    void Move(const tagCMMPOS& target, int flag);
    void WaitForCmm();
    void Stabilize(unsigned ms);
    void Continue();
    void RunAutoDetect();
    void RunTranslations();
    void RunRotation();
    void RunMoveToInitPos();

    enum class Wait { kNone, kCmm, kSettle };

    CEquipmentMgr* m_equipment;
    const COrvaneDoc& m_document;
    CPosMonitorModel& m_monitor;
    Display& m_display;

    bool m_active = false;
    bool m_busy = false;
    double m_lengthFactor = 0.0;
    Orientation m_orientation;
    tagCMMPOS m_initial;
    bool m_initialKnown = false;
    tagCMMPOS m_lag;
    unsigned m_step = 0;
    CCmmCalibrationTemplate m_template;
    CAxisData m_axis;
    bool m_aligned = false;
    std::string m_instruction, m_title, m_nextText = "Next", m_status = "System Ready";
    bool m_nextEnabled = true;
    bool m_animation = false;

    // The running action, its phase and its wait.
    Action m_action = Action::kNone;
    int m_phase = 0;
    Wait m_wait = Wait::kNone;
    uint64_t m_waitStart = 0;
    unsigned m_waitMs = 0;
    tagCMMPOS m_p, m_s;
    Reading m_base, m_movedX, m_movedY;
    double m_start = 0.0, m_end = 0.0;

    // A wizard step waiting for its action.
    bool m_stepRunning = false;
    // What the wizard showed before the step began, for a step whose action is refused.
    struct Shown {
        unsigned step = 0;
        std::string title, instruction, nextText;
    } m_before;
    bool m_inStep = false;
    int m_stage = 0;
    int m_detectAttempts = 0;
};
