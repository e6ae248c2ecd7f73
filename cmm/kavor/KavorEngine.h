#pragma once

#include "cmm/kavor/KavorLink.h"
#include "devices/CMMTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

class CDeviceLogs;

// The command engine of the Kavor controller: every exchange with the controller goes through
// Command, which drains what the controller sent unasked, sends one command, collects the reply
// and tells error reports and jog-box keys from replies. It writes the driver's communication
// log and error list; the line itself is a CKavorLink (serial port or socket), so every driver
// of this command language shares the engine.
class CKavorEngine {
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
    // CMM_ERROR when the controller reported an error, or the link's failure.
    enCMMStatus Command(const std::string& command, std::string& reply, int multiLine, int awaitReply,
                        int lineBreaks, int delayMs);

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
    // The phases of Command, each CMM_READY to go on; a dialect with its own way of waiting for
    // replies replaces ReadReply.
    virtual enCMMStatus Drain();
    virtual enCMMStatus Send(const std::string& command);
    virtual enCMMStatus ReadReply(const std::string& command, std::string& reply, int multiLine,
                                  int lineBreaks);
    // The result of a failing link operation, with the link's text added to the error list.
    enCMMStatus LinkFailure(int code);
    static bool IsStatusRequest(const std::string& command) {
        return command.size() == 1 && command[0] == kStatus;
    }

    // What a phase does after the line it was handed: read the next one (waiting for it), read
    // the next one only when one waits, or stop.
    enum class Next { kRead, kReadIfWaiting, kDone };
    // What a phase does with each line: line trimmed at the right (a jog-box key's line may be
    // emptied by the error check), kept as it goes into a reply ("\r\n" behind it with the
    // line-break flag).
    using TakeLine = std::function<Next(std::string& line, const std::string& kept)>;
    // What a failing receive means to a phase: a result that ends it, or nothing to read on.
    using ReceiveFailed = std::function<std::optional<enCMMStatus>(int code)>;
    // The one receive loop of every phase: reads a unit of the link, trims it at the right, logs
    // it, counts the status words the controller still owed, and hands it to take, until take
    // says kDone (or kReadIfWaiting and nothing waits). first: kRead, or kReadIfWaiting to read
    // only what already waits. Without failed a failing receive ends the loop as LinkFailure.
    enCMMStatus ReadLines(Next first, int lineBreaks, const TakeLine& take, const ReceiveFailed& failed = {});
    // Whether bringing the line back in step, begun at tick startMs of the clock, waits on for the
    // first status word after a receive that timed out: a controller that may take long to answer
    // answers the status request late too. The serial and TCP/IP lines wait one line time limit.
    virtual bool WaitLongerForStatus(uint64_t startMs) const { return false; }
    // Holds the line's lock, for state that a dialect keeps beside the exchange.
    std::unique_lock<std::mutex> LockLine() const { return std::unique_lock<std::mutex>(m_exchange); }

    CDeviceLogs& m_logs;
    std::unique_ptr<CKavorLink> m_link;

private:
    // Marks the link out of step after a command whose reply did not come in time.
    void NoteFailure(enCMMStatus rc);
    // Brings the link back in step: a status request, and everything up to its own status word
    // dropped.
    enCMMStatus Resync();
    // A reply that cannot be the answer to the command sent (a status request answered by no
    // status word, a text command's reply holding one) is a failed read, and the line out of step.
    enCMMStatus CheckAnswerForm(const std::string& command, const std::string& reply, enCMMStatus rc);

    // The most units read while bringing the link back in step.
    static constexpr int kResyncUnits = 64;
    bool m_resyncPending = false;
    // Status requests sent whose status word has not come yet: the controller answers in order,
    // so each of them comes before the answer to any later request.
    int m_owedStatusWords = 0;
    // Status words read in the reply phase of the current command.
    int m_statusWordsInReply = 0;
    mutable std::mutex m_exchange;
    std::string m_lastFailureText;
    bool m_linkLost = false;
};
