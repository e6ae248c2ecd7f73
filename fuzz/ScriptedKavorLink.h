#pragma once

#include "cmm/kavor/KavorLink.h"
#include "fuzz/ReplyScript.h"

#include "framework/core/Clock.h"

#include <deque>
#include <string>

// The line to a Kavor controller that answers every command with the next answer of a reply
// script. A reply that does not come lets the test clock pass the line's time limit; an answer
// line "\x04" is the connection failing.
class ScriptedKavorLink : public CKavorLink {
public:
    static constexpr int kTimedOut = 1; // as the TCP/IP link, which the distributed engine waits on
    static constexpr int kLost = 2;

    ScriptedKavorLink(ReplyScript& script, fw::FakeClock& clock) : m_script(script), m_clock(clock) {}

    bool HasData() override { return !m_waiting.empty(); }
    int Receive(std::string& text) override {
        if (m_waiting.empty()) {
            m_clock.Advance(700);
            return kTimedOut;
        }
        text = m_waiting.front();
        m_waiting.pop_front();
        return text == "\x04" ? kLost : 0;
    }
    int SendByte(char) override { return Answer(); }
    int SendLine(const std::string&) override { return Answer(); }
    enCMMStatus Failure(int code, std::string& text) override {
        text = code == kLost ? "Connection lost" : "Timeout";
        return code == kLost ? CMM_COMM_ERROR : CMM_COMM_WARNING;
    }
    bool IsLost(int code) override { return code == kLost; }
    void regWndNotify(fw::MessageSink*) override {}

private:
    int Answer() {
        std::vector<std::string> lines;
        if (m_script.Next(lines))
            m_waiting.insert(m_waiting.end(), lines.begin(), lines.end());
        return 0;
    }

    ReplyScript& m_script;
    fw::FakeClock& m_clock;
    std::deque<std::string> m_waiting;
};
