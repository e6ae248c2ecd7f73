#pragma once

#include "cmm/OwedAnswers.h"
#include "cmm/StatusAnswers.h"
#include "cmm/kavor/KavorLink.h"
#include "devices/CMMTypes.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CDeviceLogs;

// The command engine of the Kavor controller: every exchange with the controller goes through
// Command, which drains what the controller sent unasked, sends one command, collects the reply
// and tells error reports and jog-box keys from replies. It writes the driver's communication
// log and error list; the line itself is a CKavorLink (serial port or socket), so every driver
// of this command language shares the engine. The answers to its status requests are read, and the
// line brought back in step, the way every controller line does it (CStatusAnswers).
class CKavorEngine : protected CStatusAnswers::Line {
public:
    // The control bytes of the protocol, sent alone without a terminator.
    static constexpr char kStatus = 0x02;
    static constexpr char kClearErrors = 0x03;
    static constexpr char kEchoCommunication = 0x05;
    static constexpr char kNormalCommunication = 0x0E;
    static constexpr char kEStop = 0x19;

    explicit CKavorEngine(CDeviceLogs& logs);
    virtual ~CKavorEngine();
    CKavorEngine(const CKavorEngine&) = delete;
    CKavorEngine& operator=(const CKavorEngine&) = delete;

    // Takes the open link that later commands go over.
    void Attach(std::unique_ptr<CKavorLink> link);
    // Closes and deletes the link.
    void Detach();
    bool IsOpen() const { return m_link != nullptr; }
    // The attached link, or null.
    CKavorLink* Link() const { return m_link.get(); }

    // Sends one command and collects its reply. A command of one character is sent as that byte,
    // a longer one as a line; an empty one only drains and reads. multiLine: the reply ends with
    // the controller's "%" prompt; awaitReply 0 returns CMM_BUSY once sent; lineBreaks keeps
    // "\r\n" behind each reply line; delayMs is waited before the reply is read. CMM_READY, or
    // CMM_ERROR when the controller reported an error, or the link's failure. The clear and the
    // E-stop go out at once, before anything the controller sent is read.
    enCMMStatus Command(const std::string& command, std::string& reply, int multiLine, int awaitReply,
                        int lineBreaks, int delayMs);
    // After another program had the line: the clear throws away what it left half typed (a line
    // end would carry it out), then the line is brought back in step with a status request that
    // is owed like any other. CMM_READY, or the failure.
    enCMMStatus ClearWhatWasLeft();

    // 1 when the line is no reply but an error report or a jog-box key (the key's line is
    // emptied, an error report is analysed into the error list), else 0.
    int CheckResponseForErrors(std::string& line);
    // Puts the operator's text for an error report of the controller into the error list.
    void AnalyzeErrorString(const std::string& text);

    // The text the last Command added to the error list for a failure of the link; empty when it
    // did not fail or the link gave no text. A copy: another thread's command may be setting it.
    std::string LastFailureText() const;
    // One of the controller's answers to the status byte.
    static bool IsStatusWord(const std::string& line);

    // True when the last Command failed because the line itself is gone (no link, or a failure
    // the link calls lost), false when it succeeded or only a reply did not come in time.
    bool LinkLost() const;

protected:
    // One unit of what the controller sent, trimmed at the right (kept: as it goes into a reply,
    // "\r\n" behind it with the line-break flag). status: the status answer the unit completes
    // ("READY", "BUSY" or "ERROR", or an "INIT" or "BUSYJOG" that the prompt followed), else empty.
    struct Unit {
        std::string line;
        std::string kept;
        std::string status;
    };

    // The phases of Command, each CMM_READY to go on; a dialect with its own way of waiting for
    // replies replaces ReadReply.
    virtual enCMMStatus Drain();
    virtual enCMMStatus Send(const std::string& command);
    virtual enCMMStatus ReadReply(const std::string& command, std::string& reply, int multiLine,
                                  int lineBreaks);
    // Reads and logs one unit of the link; 0, or the link's code for a receive that failed.
    int ReadUnit(int lineBreaks, Unit& unit);
    // The result of a failing link operation, with the link's text added to the error list (for a
    // lost line, with the words that say so and how to connect again).
    enCMMStatus LinkFailure(int code);
    // The result of a receive that failed: a lost line as LinkFailure, a reply to the request
    // (the command of this exchange, when none is named) that did not come in time with the
    // words for that (the line is still connected).
    enCMMStatus ReceiveFailure(int code);
    enCMMStatus ReceiveFailure(int code, const std::string& request);
    // The result of a reply to the command of this exchange that did not come in time, with the
    // words for that and the cause.
    enCMMStatus NoAnswer(const std::string& cause);
    // The result of a read that met its bound of units because the controller kept sending.
    enCMMStatus KeptSending(int units) override;
    static bool IsStatusRequest(const std::string& command) {
        return command.size() == 1 && command[0] == kStatus;
    }
    // The request of this exchange as the operator's texts name it.
    std::string Request() const;

    // The status answers as every line reads them. The serial and TCP/IP lines give up on an
    // answer at the first receive that times out, and bring the line back in step within
    // COwedAnswers::kQuietReadsInResync line time limits.
    COwedAnswers& Owed() override { return m_owed; }
    enCMMStatus SendStatusRequest() override;
    int ReadStatusUnit(CStatusAnswers::Unit& unit) override;
    bool IsGone(int code) override;
    bool KeepWaiting(CStatusAnswers::Read read, uint64_t quietSinceMs, int quietReceives) const override;
    enCMMStatus ReceiveFailed(CStatusAnswers::Read read, int code) override;
    enCMMStatus DamagedAnswer(const std::string& answer) override;

    // Holds the line's lock, for state that a dialect keeps beside the exchange.
    std::unique_lock<std::mutex> LockLine() const { return std::unique_lock<std::mutex>(m_exchange); }

    // The most units one reply may have, and the most read while draining: a controller or a port
    // at the wrong speed that never stops sending ends the read.
    static constexpr int kMostReplyUnits = 2000;
    static constexpr int kMostUnaskedUnits = 64;

    CDeviceLogs& m_logs;
    std::unique_ptr<CKavorLink> m_link;
    // The status answers the line still owes; whoever reads a status answer pays one off.
    COwedAnswers m_owed;
    // Status words read in the reply phase of the current command.
    int m_statusWordsInReply = 0;

private:
    // Notes what a failed command leaves on the line.
    void NoteFailure(enCMMStatus rc);
    // A text command's reply holding a status word cannot be its answer: a failed read, and the
    // line out of step.
    enCMMStatus CheckAnswerForm(const std::string& command, const std::string& reply, enCMMStatus rc);

    mutable std::mutex m_exchange;
    std::string m_lastFailureText;
    bool m_linkLost = false;
    // An "INIT" or "BUSYJOG" just read: the status answer when the prompt follows it, else a note
    // the controller sent on its own.
    std::string m_statusNote;
    // The command of the exchange under way.
    std::string m_request;
    // The status request of this exchange was answered, though by no status: the line is in step.
    bool m_answerDamaged = false;
};
