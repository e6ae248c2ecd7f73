#pragma once

#include "cmm/kavor/ProtocolKavor.h"
#include "standins/cmmcontroller/KavorControllerModel.h"
#include "standins/cmmcontroller/LineFaults.h"
#include "tests/cmm/LineWords.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kavor_test {

using cmm_test::CommandRequest;
using cmm_test::DamagedStatus;
using cmm_test::kStatusRequest;
using cmm_test::LineLost;
using cmm_test::NoAnswer;

// The reads an operation makes of a Kavor controller answering as CKavorControllerModel's table
// does, with its volumetric compensation off, each told as right, failed (the line failed the read)
// or wrong (a value that is not the controller's: another command's answer taken for its own).
struct KavorRead {
    const char* name;
    std::function<bool(CProtocolKavor&, enCMMStatus&)> read; // true when the value read is right
};

inline const std::vector<KavorRead>& KavorReads() {
    static const std::vector<KavorRead> reads = {
        {"status", [](CProtocolKavor& cmm, enCMMStatus& rc) { return (rc = cmm.GetStatus(0)) == CMM_READY; }},
        {"position",
         [](CProtocolKavor& cmm, enCMMStatus& rc) {
             tagCMMPOS p;
             rc = cmm.GetPosition(p);
             return p.x == 11.0f && p.y == 22.0f && p.z == 33.0f;
         }},
        {"sensors",
         [](CProtocolKavor& cmm, enCMMStatus& rc) {
             std::string reply;
             rc = cmm.Command("SHOW X_SENS", reply, 0, 1, 0, 0);
             return reply == "X_SENS 1,2,3";
         }},
        {"volcomp",
         [](CProtocolKavor& cmm, enCMMStatus& rc) {
             int on = -1;
             rc = cmm.GetVolComp(on);
             return on == 0;
         }},
    };
    return reads;
}

// n reads, the kinds in turn, each as "<kind> right", "<kind> failed" or "<kind> wrong".
inline std::vector<std::string> ReadInTurn(CProtocolKavor& cmm, size_t n) {
    std::vector<std::string> told;
    for (size_t i = 0; i < n; ++i) {
        const KavorRead& r = KavorReads()[i % KavorReads().size()];
        enCMMStatus rc = CMM_READY;
        const bool right = r.read(cmm, rc);
        const char* outcome = rc == CMM_COMM_ERROR || rc == CMM_COMM_WARNING ? "failed"
                              : rc == CMM_READY && right                     ? "right"
                                                                             : "wrong";
        told.push_back(std::string(r.name) + " " + outcome);
    }
    return told;
}

// n outcomes, all "right" but the one at failed (none when it is n or beyond).
inline std::vector<std::string> AllRightBut(size_t n, size_t failed) {
    std::vector<std::string> told;
    for (size_t i = 0; i < n; ++i)
        told.push_back(std::string(KavorReads()[i % KavorReads().size()].name) +
                       (i == failed ? " failed" : " right"));
    return told;
}

// One answer that comes late (1000 ms, beyond the line's limit of 700 ms; without the prompt, the
// distributed controller's, 2500 ms, well after the fake clock ran out its 40 s) while the
// controller answers everything else in order.
struct LateAnswer {
    const char* late;       // the fault, as the stand-in's --late-at names it
    const char* command;    // the command it strikes
    const char* lateAnswer; // differs from the standing one, so that taking it would show
    size_t struck;          // the read of ReadInTurn it strikes
};

inline const std::vector<LateAnswer>& LateAnswers(bool prompt) {
    static const std::vector<LateAnswer> withPrompt = {
        {"STATUS#1:1000", "\x02", "BUSY\r\n%\r\n", 0},
        {"GETPOS#1:1000", "GETPOS", "POS 99.0,98.0,97.0\r\n%\r\n", 1},
        {"SHOW#1:1000", "SHOW X_SENS", "X_SENS 7,7,7\r\n%\r\n", 2},
    };
    static const std::vector<LateAnswer> withoutPrompt = {
        {"STATUS#1:2500", "\x02", "BUSY\r\n", 0},
        {"GETPOS#1:2500", "GETPOS", "POS 99.0,98.0,97.0\r\n", 1},
        {"SHOW#1:2500", "SHOW X_SENS", "X_SENS 7,7,7\r\n", 2},
    };
    return prompt ? withPrompt : withoutPrompt;
}

// Twenty reads in turn across one late answer: its answer queued on the controller, its plan put
// on the controller's line by setFaults and taken off again (null) after the reads.
inline std::vector<std::string> ReadAcross(CProtocolKavor& cmm,
                                           cmm_standin::CKavorControllerModel& controller,
                                           const LateAnswer& late,
                                           const std::function<void(cmm_standin::CLineFaults*)>& setFaults) {
    cmm_standin::CLineFaults faults;
    std::string error;
    if (!faults.Add(cmm_standin::CLineFaults::Kind::kLate, late.late, error))
        return {error};
    controller.QueueRawReply(late.command, late.lateAnswer);
    setFaults(&faults);
    std::vector<std::string> told = ReadInTurn(cmm, 20);
    setFaults(nullptr);
    return told;
}

// n outcomes, the first `failed` of them "failed", the rest "right".
inline std::vector<std::string> FailedThenRight(size_t n, size_t failed) {
    std::vector<std::string> told;
    for (size_t i = 0; i < n; ++i)
        told.push_back(std::string(KavorReads()[i % KavorReads().size()].name) +
                       (i < failed ? " failed" : " right"));
    return told;
}

// Twenty reads in turn while the first `late` status requests are each answered late (delay, as
// the stand-in's --late-at takes it, and, on a line whose time limit runs on the real clock, only
// once the driver sent more) with "BUSY", which no read takes for its own; the controller answers
// everything else in order. The plan goes on the controller's line by setFaults and off again
// (null) after the reads.
inline std::vector<std::string>
ReadAcrossLateInARow(CProtocolKavor& cmm, cmm_standin::CKavorControllerModel& controller, size_t late,
                     const char* delay, bool prompt,
                     const std::function<void(cmm_standin::CLineFaults*)>& setFaults) {
    cmm_standin::CLineFaults faults;
    std::string error;
    for (size_t i = 1; i <= late; ++i) {
        if (!faults.Add(cmm_standin::CLineFaults::Kind::kLate, "STATUS#" + std::to_string(i) + ":" + delay,
                        error))
            return {error};
        controller.QueueRawReply("\x02", prompt ? "BUSY\r\n%\r\n" : "BUSY\r\n");
    }
    setFaults(&faults);
    std::vector<std::string> told = ReadInTurn(cmm, 20);
    setFaults(nullptr);
    return told;
}

// Late answers to consecutive commands of any kind, as the stand-in's --late-at names them: the
// commands from the second, third and fourth on, two, three and four of them.
inline const std::vector<std::vector<std::string>>& LateCommandsInARow(const char* delay) {
    static std::map<std::string, std::vector<std::vector<std::string>>> plans;
    std::vector<std::vector<std::string>>& plan = plans[delay];
    if (plan.empty())
        for (size_t first = 2, n = 2; n <= 4; ++first, ++n) {
            plan.emplace_back();
            for (size_t i = 0; i < n; ++i)
                plan.back().push_back(std::to_string(first + i) + ":" + delay);
        }
    return plan;
}

// Twenty reads in turn while the commands the plan names are answered late (or, by kind, not at
// all), the controller
// answering everything else in order; the plan goes on the controller's line by setFaults and off
// again (null) after the reads.
inline std::vector<std::string>
ReadAcrossLate(CProtocolKavor& cmm, const std::vector<std::string>& late,
               const std::function<void(cmm_standin::CLineFaults*)>& setFaults,
               cmm_standin::CLineFaults::Kind kind = cmm_standin::CLineFaults::Kind::kLate) {
    cmm_standin::CLineFaults faults;
    std::string error;
    for (const std::string& when : late)
        if (!faults.Add(kind, when, error))
            return {error};
    setFaults(&faults);
    std::vector<std::string> told = ReadInTurn(cmm, 20);
    setFaults(nullptr);
    return told;
}

// The reads that took an answer that was not their own, and any of the last eight that was not
// right: none, once the line is back in step.
inline std::vector<std::string> WrongOrNotBackInStep(const std::vector<std::string>& told) {
    std::vector<std::string> wrong;
    for (size_t i = 0; i < told.size(); ++i)
        if (told[i].ends_with(" wrong") || (i + 8 >= told.size() && !told[i].ends_with(" right")))
            wrong.push_back(std::to_string(i) + ": " + told[i]);
    return wrong;
}

} // namespace kavor_test
