#pragma once

#include "framework/core/MessageSink.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

// The payloads, defined by the layers that send them.
class CAxisData;
class CStepData;
class CStringRC;
struct tagSTEPUPDATE;
struct CAlign6dRequest;
struct CAlign1dRequest;

namespace fw::msg {

// The private window messages between workers, drivers, dialogs and the main window.
// The numbers are the program's own and must not change.
inline constexpr uint32_t kOptionsApply = 0x500;

inline constexpr uint32_t kRun6dStart = 0x520;
inline constexpr uint32_t kRun6dStepUpdate = 0x521;
inline constexpr uint32_t kRun6dStability = 0x522;
inline constexpr uint32_t kRun6dFinished = 0x523;
inline constexpr uint32_t kRun6dAborted = 0x524;
inline constexpr uint32_t kRun6dAbortByOperator = 0x525;
inline constexpr uint32_t kRunStatusText = 0x526;

inline constexpr uint32_t kRun1dStart = 0x530;
inline constexpr uint32_t kRun1dStepUpdate = 0x531;
inline constexpr uint32_t kRun1dStability = 0x532;
inline constexpr uint32_t kRun1dFinished = 0x533;
inline constexpr uint32_t kRun1dAborted = 0x534;
inline constexpr uint32_t kRun1dAbortByOperator = 0x535;
inline constexpr uint32_t kRun1dStepStatusText = 0x536;

inline constexpr uint32_t kRunTimeStamp = 0x540;
// What a run's owner answers to the finish message when the operator's Abort came first and the
// collection ended as aborted instead.
inline constexpr intptr_t kRunEndedAsAborted = 1;
// The wParam of a run's abort message when a fault (of the machine, the line, an instrument) ended
// it rather than the operator. Its lParam names the run kept last (1-based) when the end undid no
// stored step of another run, else it is 0.
inline constexpr intptr_t kRunEndedOnFault = 1;

inline constexpr uint32_t kAlign6dStart = 0x550;
inline constexpr uint32_t kAlign6dFinished = 0x551;
inline constexpr uint32_t kAlign6dAborted = 0x552;
inline constexpr uint32_t kAlign1dStart = 0x553;
inline constexpr uint32_t kAlign1dFinished = 0x554;
inline constexpr uint32_t kAlign1dAborted = 0x555;

inline constexpr uint32_t kWizard6dDestroyed = 0x560;
inline constexpr uint32_t kWizard1dDestroyed = 0x561;

inline constexpr uint32_t kDocumentUpdate = 0x570;

inline constexpr uint32_t kJogKeyDone = 0x580;
inline constexpr uint32_t kJogKeyDeletePoint = 0x581;
inline constexpr uint32_t kJogKeyPrint = 0x582;

inline constexpr uint32_t kMsgBoxNextButton = 0x900;
inline constexpr uint32_t kMsgBoxPressDefault = 0x901;
inline constexpr uint32_t kMeasOrderSelection = 0x902;

// ---- payloads ----

// The message says all in its id and parameters.
struct None {};

// The type of what a message carries in its data; None for the rest.
template <uint32_t Id> struct PayloadOf { using Type = None; };

#define ORVANE_MESSAGE_PAYLOAD(message, type)                                                                \
    template <> struct PayloadOf<message> {                                                                  \
        using Type = type;                                                                                   \
        static constexpr const char* kName = #type;                                                          \
    }

// The graph tree's width in tens, its units digit as the fraction (12.5 for 125).
ORVANE_MESSAGE_PAYLOAD(kOptionsApply, double);
// The axis a run starts on and the axis it measured.
ORVANE_MESSAGE_PAYLOAD(kRun6dStart, CAxisData);
ORVANE_MESSAGE_PAYLOAD(kRun6dFinished, CAxisData);
ORVANE_MESSAGE_PAYLOAD(kRun1dStart, CAxisData);
ORVANE_MESSAGE_PAYLOAD(kRun1dFinished, CAxisData);
// The step just stored, with the axis it belongs to; wParam is the steps the run has stored so far
// (this one included), lParam all it is to measure, out and back over every run.
ORVANE_MESSAGE_PAYLOAD(kRun6dStepUpdate, tagSTEPUPDATE);
ORVANE_MESSAGE_PAYLOAD(kRun1dStepUpdate, tagSTEPUPDATE);
// The readings of the step while they settle.
ORVANE_MESSAGE_PAYLOAD(kRun6dStability, CStepData);
ORVANE_MESSAGE_PAYLOAD(kRun1dStability, CStepData);
// A status-pane text; wParam is the pane.
ORVANE_MESSAGE_PAYLOAD(kRunStatusText, CStringRC);
ORVANE_MESSAGE_PAYLOAD(kRun1dStepStatusText, CStringRC);
// A line for the document's comments.
ORVANE_MESSAGE_PAYLOAD(kRunTimeStamp, std::string);
ORVANE_MESSAGE_PAYLOAD(kAlign6dStart, CAlign6dRequest);
// The aligned copy of the axis.
ORVANE_MESSAGE_PAYLOAD(kAlign6dFinished, CAxisData);
ORVANE_MESSAGE_PAYLOAD(kAlign1dStart, CAlign1dRequest);
// The text the operator keyed after the jog box's print key.
ORVANE_MESSAGE_PAYLOAD(kJogKeyPrint, std::string);
// The axis chosen in the measurement order; wParam is the data type.
ORVANE_MESSAGE_PAYLOAD(kMeasOrderSelection, CAxisData);

#undef ORVANE_MESSAGE_PAYLOAD

template <uint32_t Id> using Payload = typename PayloadOf<Id>::Type;

template <uint32_t Id>
concept HasPayload = !std::is_same_v<Payload<Id>, None>;

// A message whose data is not of the type its id carries: the sender's fault.
class PayloadMismatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The message with its payload; only the type of the id compiles (exactly that type, as the
// receiver reads it back).
template <uint32_t Id, class T>
requires HasPayload<Id> && std::same_as<std::decay_t<T>, Payload<Id>>
    Message Make(intptr_t wParam, intptr_t lParam, T&& payload) {
    return Message{Id, wParam, lParam, std::any(std::forward<T>(payload))};
}

// The payload of a message of id Id; null when it carries none. Data of another type throws
// PayloadMismatch naming the message and the type it should carry.
template <uint32_t Id>
requires HasPayload<Id>
const Payload<Id>* Get(const Message& message) {
    if (!message.data.has_value())
        return nullptr;
    if (const auto* payload = std::any_cast<Payload<Id>>(&message.data))
        return payload;
    char text[160];
    std::snprintf(text, sizeof text, "message 0x%x carries another payload than %s", unsigned(message.id),
                  PayloadOf<Id>::kName);
    throw PayloadMismatch(text);
}

} // namespace fw::msg
