#pragma once

#include "cmm/OwedAnswers.h"
#include "devices/CMMTypes.h"

#include <cstdint>
#include <string>

// The answers to status requests on a controller line, read one way on every line (the Kavor
// controller's serial and TCP/IP lines, the distributed controller's and the Brenmoor
// controller's): the answer to the status request just sent, and the resync that brings a line
// back in step. The controller answers in order, so whatever line answers a status request pays
// it off: a status answer damaged on its way fails only the read that got it, and the line stays
// in step.
class CStatusAnswers {
public:
    // What a unit of the line is to a status request.
    enum class Kind {
        kStatus, // a status answer
        kAside,  // no answer at all: an error report, a jog-box key, a prompt, a report to acknowledge
        kOther,  // anything else: a damaged status answer, or a stale reply while out of step
    };
    struct Unit {
        Kind kind = Kind::kOther;
        // The status as the line's engine takes it (kStatus), else what came.
        std::string text;
    };
    // The two reads of a status answer: in answer to a status request, and in a resync.
    enum class Read { kAnswer, kResync };

    // What the reads need of a line's engine, which holds its line lock meanwhile.
    class Line {
    public:
        virtual COwedAnswers& Owed() = 0;
        // Sends a status request and counts it as owed; CMM_READY, or the failure with its words.
        virtual enCMMStatus SendStatusRequest() = 0;
        // Reads, logs and sorts one unit, noting an error report or a key on the way; 0, or the
        // line's code for a receive that failed.
        virtual int ReadStatusUnit(Unit& unit) = 0;
        // Acts on a unit that is no answer (acknowledges a report); CMM_READY, or the failure.
        virtual enCMMStatus Aside(const Unit&) { return CMM_READY; }
        // True when the code of a failed receive says that the line is gone.
        virtual bool IsGone(int code) = 0;
        // Whether the read waits on after a receive that found the line quiet: quietReceives in a
        // row so far, the first of them begun at tick quietSinceMs of the clock.
        virtual bool KeepWaiting(Read read, uint64_t quietSinceMs, int quietReceives) const = 0;
        // The result of the receive that failed and ends the read, with its words.
        virtual enCMMStatus ReceiveFailed(Read read, int code) = 0;
        // The result of a read that met its bound of units, with its words.
        virtual enCMMStatus KeptSending(int units) = 0;
        // The result of a status request answered by no status, with the words for that.
        virtual enCMMStatus DamagedAnswer(const std::string& answer) = 0;

    protected:
        ~Line() = default;
    };

    // The most units a resync reads before it gives up on a line that keeps sending.
    static constexpr int kMostResyncUnits = 64;

    // The answer to the status request just sent, read up to mostUnits units: CMM_READY with the
    // status in status, or the failure. A late answer to an earlier request is passed over.
    static enCMMStatus ReadAnswer(Line& line, std::string& status, int mostUnits);
    // A status request, and everything up to its own answer dropped: CMM_READY once nothing more
    // is owed, else the failure (the line stays out of step; after COwedAnswers's write-off count
    // of them in a row what is owed is written off).
    static enCMMStatus Resync(Line& line);
};
