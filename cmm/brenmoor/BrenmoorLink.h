#pragma once

#include "cmm/OwedAnswers.h"
#include "cmm/StatusAnswers.h"
#include "devices/CMMTypes.h"

#include <memory>
#include <mutex>
#include <string>

class CDeviceLogs;
class RS232;

// The RS-232 line to a Brenmoor controller and the exchange of one command on it: what the
// controller sent unasked is logged and dropped, the command goes out as a line ended "\n", its
// asynchronous reports are acknowledged, and the answer must begin with the command's first two
// characters exchanged. Every line goes into the driver's communication log, every failure into
// its error list. The answers to its status requests are read, and the line brought back in step,
// the way every controller line does it (CStatusAnswers).
class CBrenmoorLink : private CStatusAnswers::Line {
public:
    static constexpr unsigned kDefaultTimeLimitMs = 1000;
    // Longest line read in one piece.
    static constexpr unsigned kMaxLineLength = 250;

    explicit CBrenmoorLink(CDeviceLogs& logs);
    ~CBrenmoorLink();
    CBrenmoorLink(const CBrenmoorLink&) = delete;
    CBrenmoorLink& operator=(const CBrenmoorLink&) = delete;

    // The controller's line settings on "COM<port>": 19200 baud, odd parity, 8 data bits, 1 stop
    // bit, DTR and RTS off, XON/XOFF only.
    static std::unique_ptr<RS232> MakePort(const std::string& name);
    // Takes the port made for the line named; false, with the error added, when it cannot be used.
    bool Open(const std::string& name, std::unique_ptr<RS232> port);
    // Closes the port and ends its threads.
    void Close();
    bool IsOpen() const { return m_port != nullptr; }
    // True when the line is gone: the port is broken, or a read found it hung up.
    bool LineLost();

    // Sends the command (with "\n" when terminator is set) and, when awaitReply is set, reads its
    // answer into reply. A time limit of 0 means kDefaultTimeLimitMs; it applies to every line read
    // and to the write. CMM_READY, CMM_ERROR for a command the controller refused ("xx?": the
    // line is fine), CMM_COMM_ERROR for a broken port, CMM_COMM_WARNING for a time-out, an answer
    // to another command or a line that kept sending.
    enCMMStatus Command(const std::string& command, std::string& reply, bool awaitReply, bool terminator,
                        unsigned timeLimitMs);
    // The answer to a command sent earlier without awaiting it (the homing's "BHZZ", which the
    // controller answers once the machine is homed), taken when it has come: CMM_BUSY while it has
    // not, else as Command. Reports that come meanwhile are acknowledged; any other line is logged
    // and dropped. Nothing is sent but acknowledgements.
    enCMMStatus LateAnswer(const std::string& command, std::string& reply);

private:
    // A command the controller refused: its refusal in the error list, and CMM_ERROR.
    enCMMStatus Refused(const std::string& command, const std::string& reply);
    // One line up to "\n", trimmed at the right and logged; 0 or the port's error code.
    int ReadLine(std::string& line, long timeLimitMs);
    int WriteLine(const std::string& text, long timeLimitMs, bool terminator);
    // The acknowledgement of an asynchronous report that begins the line, or empty.
    static std::string Acknowledgement(const std::string& line);
    // Writes the acknowledgement of a report that begins the line, if it is one; 0 or the port's code.
    int Acknowledge(const std::string& line, long timeLimitMs);
    // The result of a failing read or write, with the port's words: a broken port is a lost line
    // (with the words that say so and how to connect again), a read that timed out a controller
    // that did not answer the request in time.
    // request: the request a read waited for the answer to, as the operator's texts name it.
    enCMMStatus PortFailure(int code, bool reading, const std::string& request = std::string());
    // The result of a read that met its bound of lines because the controller kept sending.
    enCMMStatus KeptSending(int lines) override;
    // Logs and drops the lines waiting before the command; a late status answer pays off its
    // request.
    enCMMStatus Drain(long timeLimitMs, const std::string& command);
    // The answer to the command: its first line that is no report.
    enCMMStatus ReadAnswer(const std::string& command, std::string& reply, long timeLimitMs);
    // "%D" and "%D85=0", which the controller answers with its status text.
    static bool IsStatusRequest(const std::string& command);
    // The answer to a status request ("D%" and the status characters).
    static bool IsStatusAnswer(const std::string& line);
    // The command as the operator's texts name the request it makes.
    static std::string RequestOf(const std::string& command);

    // The status answers as every line reads them, each line within m_statusLimitMs; a resync
    // waits COwedAnswers::kQuietReadsInResync of them for what is owed.
    COwedAnswers& Owed() override { return m_owed; }
    enCMMStatus SendStatusRequest() override;
    int ReadStatusUnit(CStatusAnswers::Unit& unit) override;
    enCMMStatus Aside(const CStatusAnswers::Unit& unit) override;
    bool IsGone(int code) override;
    bool KeepWaiting(CStatusAnswers::Read read, uint64_t quietSinceMs, int quietReceives) const override;
    enCMMStatus ReceiveFailed(CStatusAnswers::Read read, int code) override;
    enCMMStatus DamagedAnswer(const std::string& answer) override;
    bool PortBroken() const;

    CDeviceLogs& m_logs;
    std::unique_ptr<RS232> m_port;
    // The most lines read while draining or waiting for a late answer, and the most one answer may
    // take: a controller or a port at the wrong speed that never stops sending ends the read.
    static constexpr int kMostUnaskedLines = 64;
    static constexpr int kMostAnswerLines = 64;
    // The status answers the line still owes; whoever reads a status answer pays one off.
    COwedAnswers m_owed;
    // A read found the line hung up: it is lost, though the port's own status does not say so yet.
    bool m_lineGone = false;
    // The time limit of each line a status answer is read within.
    long m_statusLimitMs = long(kDefaultTimeLimitMs);
    // The status request of this exchange was answered, though by no status: the line is in step.
    bool m_answerDamaged = false;
    std::mutex m_exchange;
};
