#include "cmm/OwedAnswers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the events on the bookkeeping and tells, after each, whether the line is in step and how
// many answers are owed ("in step" or "owes N"); a payment tells whether it was the newest
// request's own answer.
std::string Replay(COwedAnswers& owed, const std::string& events) {
    std::string told;
    for (char e : events) {
        switch (e) {
        case 'a':
            owed.Asked();
            break;
        case 'p':
            told += owed.Paid() ? "own " : "earlier ";
            break;
        case 'l':
            owed.LoseStep();
            break;
        case 'b':
            owed.BackInStep();
            break;
        case 'f':
            owed.ResyncFailed();
            break;
        }
        told += owed.InStep() ? "in-step " : "owes" + std::to_string(owed.Owed()) + " ";
    }
    return told;
}

} // namespace

TEST(OwedAnswers, OnlyTheAnswerThatPaysOffTheLastOwedOneIsTheNewestRequestsOwn) {
    struct Case {
        const char*
            events; // a: asked, p: a status answer came, l: step lost, b: back in step, f: resync failed
        const char* told;
    };
    const Case cases[] = {
        {"ap", "owes1 own in-step "},
        // a late answer, then the one to the request that brought the line back in step
        {"alapp", "owes1 owes1 owes2 earlier owes1 own owes0 "},
        {"alappb", "owes1 owes1 owes2 earlier owes1 own owes0 in-step "},
        // an answer nobody asked for pays off nothing
        {"p", "earlier in-step "},
        // a resync that waited out its bound leaves what is owed owed, and the line out of step
        {"alapf", "owes1 owes1 owes2 earlier owes1 owes1 "},
        // five in a row write what is owed off; the next resync's own answer brings the line back
        {"alapfapfapfapfapf", "owes1 owes1 owes2 earlier owes1 owes1 owes2 earlier owes1 owes1 owes2 earlier "
                              "owes1 owes1 owes2 earlier owes1 owes1 owes2 earlier owes1 owes0 "},
    };
    for (const Case& c : cases) {
        COwedAnswers owed;
        EXPECT_EQ(Replay(owed, c.events), c.told) << c.events;
    }
    COwedAnswers owed;
    Replay(owed, "alapfapfapfapfapfapb");
    EXPECT_TRUE(owed.InStep());
    Replay(owed, "al");
    owed.Clear();
    EXPECT_TRUE(owed.InStep()) << "a new line owes nothing";
}
