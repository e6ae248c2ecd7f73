#pragma once

// What a controller line still owes: the answers to status requests that have not come yet, and
// whether the line is in step (the next answer read belongs to the next command sent). The
// controller answers in order, so a status answer pays off the oldest request still owed, and
// only the one that pays off the last of them answers the newest request. Every line's engine
// keeps one and tells it what it sends and reads; it holds no lock of its own (the engine's line
// lock guards it).
class COwedAnswers {
public:
    // Failed resyncs in a row after which what is owed is written off. A controller that lost a
    // status request never answers it, and nothing on the wire tells that from an answer that is
    // merely late, so only a line that stayed quiet this often is taken to owe nothing more.
    static constexpr int kResyncsBeforeWriteOff = 5;

    // Reads in a row that find the line quiet, each waiting one line time limit, before bringing
    // the line back in step gives up on what is owed: a late answer comes well within them.
    static constexpr int kQuietReadsInResync = 3;

    // A status request went out.
    void Asked() { ++m_owed; }
    // A status answer came. True when it answers the newest request (nothing more is owed); false
    // for the late answer of an earlier request, or for an answer that nobody asked for.
    bool Paid();
    int Owed() const { return m_owed; }

    // A reply did not come in time or did not have the form of its answer: whatever comes next may
    // be a stale answer, so the next command first brings the line back in step.
    void LoseStep() { m_outOfStep = true; }
    bool InStep() const { return !m_outOfStep && m_owed == 0; }
    // The answer to the newest request came with nothing more owed.
    void BackInStep();
    // A resync waited out its bound with answers still owed: the line stays out of step, and after
    // kResyncsBeforeWriteOff of them in a row what is owed is written off.
    void ResyncFailed();
    // A new line owes nothing.
    void Clear();

private:
    int m_owed = 0;
    bool m_outOfStep = false;
    int m_failedResyncs = 0;
};
