// The payloads of the private messages: what a sender may attach to an id, and what a receiver
// reads back.
#include "framework/core/Messages.h"

#include <gtest/gtest.h>

#include <string>

namespace msg = fw::msg;

namespace {

// True when Make compiles for this id with a payload of type T; a requires expression is only
// checked, never run, so the zero wParam and lParam carry no meaning.
template <uint32_t Id, class T>
concept Makes = requires(T payload) {
    msg::Make<Id>(0, 0, payload);
};

// True when Get can be called for this id, which fails for ids that carry no payload.
template <uint32_t Id>
concept Reads = requires(const fw::Message& message) {
    msg::Get<Id>(message);
};

// A payload of another type than the id's, or one for an id that carries none, does not compile.
static_assert(Makes<msg::kRunTimeStamp, std::string>);
// Make must reject const char*, so callers have to pass a std::string.
static_assert(!Makes<msg::kRunTimeStamp, const char*>, "a literal would travel as a pointer");
static_assert(Makes<msg::kOptionsApply, double>);
static_assert(!Makes<msg::kOptionsApply, int>, "the width travels with its fraction");
static_assert(!Makes<msg::kRun6dAborted, std::string>);
static_assert(Reads<msg::kRunTimeStamp>);
static_assert(!Reads<msg::kRun6dAborted>);

TEST(MessagePayload, TheReceiverReadsWhatTheSenderAttached) {
    const fw::Message made = msg::Make<msg::kRunTimeStamp>(3, 4, std::string("X-Axis, Run 1"));
    EXPECT_EQ(made.id, msg::kRunTimeStamp);
    EXPECT_EQ(made.wParam, 3);
    EXPECT_EQ(made.lParam, 4);
    const std::string* line = msg::Get<msg::kRunTimeStamp>(made);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(*line, "X-Axis, Run 1");

    // A default-constructed message has no data, and Get reports that with nullptr instead of
    // throwing.
    fw::Message empty;
    empty.id = msg::kRunTimeStamp;
    EXPECT_EQ(msg::Get<msg::kRunTimeStamp>(empty), nullptr) << "a message without data has no payload";
}

TEST(MessagePayload, DataOfAnotherTypeFailsNamingTheMessageAndItsType) {
    // Each message is built directly with data of the wrong type, an int and a string literal,
    // which skips Make's compile-time check.
    const struct {
        fw::Message message;
        const char* says;
    } cases[] = {
        {fw::Message{msg::kOptionsApply, 0, 0, 15}, "message 0x500 carries another payload than double"},
        {fw::Message{msg::kRunTimeStamp, 0, 0, "P1"},
         "message 0x540 carries another payload than std::string"},
    };
    // Get takes the id as a template argument, so each id needs its own branch; reaching
    // ADD_FAILURE means no PayloadMismatch was thrown.
    for (const auto& c : cases) {
        try {
            if (c.message.id == msg::kOptionsApply)
                msg::Get<msg::kOptionsApply>(c.message);
            else
                msg::Get<msg::kRunTimeStamp>(c.message);
            ADD_FAILURE() << c.says;
        } catch (const msg::PayloadMismatch& e) {
            EXPECT_STREQ(e.what(), c.says);
        }
    }
}

} // namespace
