#pragma once

#include "document/AxisData.h"
#include "document/CmmCalibrationTemplate.h"
#include "runs/Align1dRequest.h"
#include "runs/DataCollection.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCMMCtrl;
class COrvaneDoc;
class CRunEquipment;

// The single-axis measurement (a metrology test) without its window: the CMM's compensation state,
// which controls the dialog offers, the checks and the working axis before a test, the storing of
// each result into the document and the schedule of repeated tests with the waiting between them.
class CAxisMeasSetup {
public:
    static constexpr const char* kNoEStopRelease = "Machine Start is not selected";
    static constexpr const char* kProbePinNotSet = "The probe pin was not set!";
    static constexpr const char* kNoLimits = "Data collection aborted!\nSoftware limits could not be read.";
    static constexpr const char* kNoErrorType = "Please specify an error type to measure!";
    static constexpr const char* kNoAxis = "Please specify an axis to measure!";
    static constexpr const char* kZeroIncrement =
        "Data collection aborted!\nThe increment must be a non-zero value.";
    static constexpr const char* kVcBusy =
        "The volumetric compensation setting was not\nchanged because the CMM is busy.\nRetry later.";
    static constexpr const char* kVcOffBusy =
        "The volumetric compensation setting was not\nchanged because the CMM is buisy.\nRetry later.";
    static constexpr const char* kVcFailed = "An error occured during the setup of volumetric compensation.";
    static constexpr const char* kCycleText =
        "Machine in Cycle Mode. Don't touch controls!\n\nRemaining time until start of test %u(of %u):\n%s";
    static constexpr const char* kQuietText = "Machine in Quiet Mode. Don't touch controls!\n\nRemaining "
                                              "time until start of next test %u(of %u):\n%s";
    static constexpr const char* kCycleMoveTimedOut =
        "The CMM did not finish its cycle move within %u seconds.\nThe repeated tests are stopped.";
    static constexpr const char* kCycleMoveFailed =
        "The CMM did not take the cycle move.\nThe repeated tests are stopped.";
    // How long one cycle move between tests may take.
    static constexpr unsigned kCycleMoveLimitSeconds = 120;
    // How often the waiting looks at the clock and the CMM.
    static constexpr unsigned kCyclePollMs = 100;
    static constexpr unsigned kQuietPollMs = 1000;

    // The dialog's values.
    struct Fields {
        int incrementCorrection = 1;
        int axis = 0; // 0 X, 1 Y, 2 Z; -1 none
        int errorType =
            0; // 0 linear, 1 horizontal and 2 vertical straightness, 3 roll, 4 pitch, 5 yaw; -1 none
        int samples = 5;
        int increment = 10; // mm; the sign gives the direction sense
        int runs = 1;
        int startOffset = 0;
        int stopOffset = 0;
        int acceleration = 100; // percent
        int velocity = 100;
        double scaleExpCoeff = 10.0;   // ppm
        double angularStability = 1.0; // µrad
        double linearStability = 0.3;  // µm
        double pinX = 0.0;
        double pinY = 0.0;
        double pinZ = -25.0;
    };

    enum Compensation { kCompOff, kCompOn, kCompBoth };

    // Which controls the dialog enables, and the roll radio's text.
    struct Buttons {
        bool fields = false; // parameter fields, axis radios, increment correction
        bool vcOnOff = false;
        bool vcBoth = false;
        bool ok = false;
        bool apply = false;
        bool start = true;
        bool align = false;
        std::string rollText;
    };

    // What a tick of the waiting between tests asks of the window.
    enum class Tick { kWaiting, kStartNext, kStopped };

    // The run is a 1-D run on the equipment unless one is given (tests).
    CAxisMeasSetup(COrvaneDoc& doc, CRunEquipment& equipment, std::unique_ptr<CDataCollection> run = nullptr);
    ~CAxisMeasSetup();

    // The opening of the dialog: the CMM's temperature and volumetric compensation, and its probe
    // pin into the fields. A value the CMM does not give (each read is tried twice, the line being
    // brought back in step in between) stays unread, and the operator is told which.
    void Initialize(Fields& fields);
    // "None", "Linear" or "Parametric"; "Not read" when the CMM did not give its model.
    std::string TempCompText() const;
    // Meaningful only while CompensationRead.
    Compensation GetCompensation() const;
    // Whether the compensation state is the CMM's: read from it, or set on it by SetCompensation.
    bool CompensationRead() const { return m_modelRead && m_tempEnabledRead && m_volCompRead; }
    // Whether the probe pin the fields hold is the CMM's; false when its read failed.
    bool ProbePinRead() const { return m_pinRead; }
    int VolComp() const { return m_volComp; }
    int TempCompEnabled() const { return m_tempCompEnabled; }
    // The radios: the state changes only when the CMM took it; otherwise the operator is told why.
    bool SetCompensation(Compensation comp);

    // Which controls are enabled; with a 1-D laser its measurement mode follows the error type.
    Buttons UpdateButtons(const Fields& fields);

    // The checks and the working axis before a test; 0 when it may start (bits then holds the run's
    // data bits), 1 when refused (the operator has been told why).
    int PrepareForDataCollection(const Fields& fields, unsigned& bits);

    // Align: the alignment request, or none when refused; collecting while it goes.
    std::optional<CAlign1dRequest> Align(const Fields& fields);
    // The alignment finished or was aborted: idle again.
    void OnAlignEnded();
    // Start: false when refused or the run could not start.
    bool Start(const Fields& fields);
    // The run's finish message: stores the result; true when a further test waits. When the
    // operator's Abort came first the run ends as aborted instead (EndedAsAborted); one that came
    // after the test's last step was stored keeps the test and ends the sequence.
    bool OnRunFinished();
    bool EndedAsAborted() const { return m_endedAsAborted; }
    void OnRunAborted();
    // The operator's Abort during a test.
    void OnAbortByOperator();
    // A run's log line: into the document's comments when it is this dialog's test that runs.
    void OnRunLogLine(const fw::Message& message) { m_run->AppendLogLine(m_doc, message); }

    // The waiting between tests.
    bool IsWaiting() const { return m_waiting; }
    Tick OnWaitTick();
    void AbortWaiting();
    std::string WaitText() const;
    unsigned WaitPollMs() const { return m_cycle ? kCyclePollMs : kQuietPollMs; }
    // Why the waiting stopped by itself, for the operator.
    const std::string& StopReason() const { return m_stopReason; }

    void SetRepeat(unsigned intervalMinutes, unsigned count, int cycle);
    unsigned RepeatInterval() const { return m_interval; }
    unsigned RepeatCount() const { return m_repeatCount; }
    int CycleBetweenTests() const { return m_cycle; }
    int IsCollecting() const { return m_collecting; }
    unsigned TestNumber() const { return m_testNo; }
    std::chrono::system_clock::time_point NextStart() const;

    const CAxisData& WorkingAxis() const { return m_working; }
    const CCmmCalibrationTemplate& OwnTemplate() const { return m_template; }

    // "%D days, %H hours, %M mins, %S secs" of a duration (negative counts as 0).
    static std::string RemainingText(std::chrono::seconds remaining);
    // Stores a finished test into the document, saving it each time.
    static void StoreResult(COrvaneDoc& doc, const CAxisData& working);

private:
    // Reads the compensation state; the names of what the CMM did not give.
    std::vector<std::string> ReadCompensation(CCMMCtrl& cmm);
    bool LevelConnected() const;
    bool DocumentHasCompleteRun() const;
    void Refuse(const char* text, unsigned icon) const;
    void StopWaiting(const std::string& reason);
    bool CycleMove();

    COrvaneDoc& m_doc;
    CRunEquipment& m_equipment;
    std::unique_ptr<CDataCollection> m_run;
    int m_tempCompModel = 0;
    int m_tempCompEnabled = 0;
    int m_volComp = 0;
    bool m_modelRead = true;
    bool m_tempEnabledRead = true;
    bool m_volCompRead = true;
    bool m_pinRead = true;
    unsigned m_interval = 10;
    unsigned m_repeatCount = 1;
    bool m_endedAsAborted = false;
    int m_cycle = 0;
    int m_collecting = 0;
    unsigned m_testNo = 1;
    std::chrono::system_clock::time_point m_firstStart{};
    CAxisData m_working;
    CCmmCalibrationTemplate m_template;
    int m_kind = 0;
    // The waiting between tests.
    bool m_waiting = false;
    bool m_moving = false;
    bool m_towardsEnd = false;
    uint64_t m_moveStartMs = 0;
    std::string m_stopReason;
};
