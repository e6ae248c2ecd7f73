#pragma once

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
// its error list.
class CBrenmoorLink {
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

    // Sends the command (with "\n" when terminator is set) and, when awaitReply is set, reads its
    // answer into reply. A time limit of 0 means kDefaultTimeLimitMs; it applies to every line read
    // and to the write. CMM_READY, CMM_ERROR for a command the controller refused ("xx?": the
    // line is fine), CMM_COMM_ERROR for a broken port or a wrong answer, CMM_COMM_WARNING for a
    // time-out.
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
    enCMMStatus PortFailure(int code);
    // Brings the line back in step after an answer that did not come in time: a status request,
    // and everything up to its own answer dropped. 0 or the port's error code.
    int Resync(long timeLimitMs);
    // The answer to a status request ("%D", "%D85=0").
    static bool IsStatusAnswer(const std::string& line);
    bool PortBroken() const;

    CDeviceLogs& m_logs;
    std::unique_ptr<RS232> m_port;
    // The most lines read while bringing the line back in step.
    static constexpr int kResyncLines = 64;
    bool m_resyncPending = false;
    // Status requests written whose answer has not come yet: each comes before the answer to any
    // later request.
    int m_owedStatusAnswers = 0;
    std::mutex m_exchange;
};
