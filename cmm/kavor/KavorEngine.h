#pragma once

#include "cmm/kavor/KavorLink.h"
#include "devices/CMMTypes.h"

#include <memory>
#include <mutex>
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
    // did not fail or the link gave no text.
    const std::string& LastFailureText() const { return m_lastFailureText; }
    // True when the last Command failed because the line itself is gone (no link, or a failure
    // the link calls lost), false when it succeeded or only a reply did not come in time.
    bool LinkLost() const { return m_linkLost; }

protected:
    // The phases of Command, each CMM_READY to go on; a dialect with its own way of waiting for
    // replies replaces ReadReply.
    virtual enCMMStatus Drain();
    virtual enCMMStatus Send(const std::string& command);
    virtual enCMMStatus ReadReply(const std::string& command, std::string& reply, int multiLine,
                                  int lineBreaks);
    // The result of a failing link operation, with the link's text added to the error list.
    enCMMStatus LinkFailure(int code);
    // One of the controller's answers to the status byte.
    static bool IsStatusWord(const std::string& line);

    CDeviceLogs& m_logs;
    std::unique_ptr<CKavorLink> m_link;

private:
    // Marks the link out of step after a command whose reply did not come in time.
    void NoteFailure(enCMMStatus rc);
    // Brings the link back in step: a status request, and everything up to its status word dropped.
    enCMMStatus Resync();

    // The most units read while bringing the link back in step.
    static constexpr int kResyncUnits = 64;
    bool m_resyncPending = false;
    std::mutex m_exchange;
    std::string m_lastFailureText;
    bool m_linkLost = false;
};
