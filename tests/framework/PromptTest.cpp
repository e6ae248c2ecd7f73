/*
 * Checks how a message box style word maps to its buttons, its default button and its cancel
 * answer, and how the headless and scripted prompts answer. The scripted prompt is installed in an
 * AppContext so that fw::MessageBox reaches it. It records the questions, the queued answers and
 * the wait texts so they can be checked afterwards.
 */
#include "framework/core/AppContext.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/core/ScriptedPrompt.h"

#include <gtest/gtest.h>

using namespace fw;

TEST(MessageBoxStyle, ButtonsAndDefaultsByStyle) {
    struct Case {
        unsigned style;
        std::vector<int> buttons;
        int def;
    };
    // Styles 6, 10 and 13 are given as raw numbers; 13 matches no button set and falls back to a
    // single OK.
    const Case cases[] = {
        {MB_OK, {IDOK}, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, {IDOK, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_YES_TO_ALL | MB_NO_TO_ALL, {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, {IDYES, IDNO, IDCANCEL}, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON4, {IDYES, IDNO}, IDYES}, // beyond the list: ignored
        {6, {IDCANCEL, IDTRYAGAIN, IDCONTINUE}, IDCANCEL},
        {10 | MB_HELP, {IDCONTINUE, IDCANCEL, IDSIGNUP, IDHELP}, IDCONTINUE},
        {13, {IDOK}, IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxButtons(c.style), c.buttons) << std::hex << c.style;
        EXPECT_EQ(MessageBoxDefaultButton(c.style), c.def) << std::hex << c.style;
    }
    // A style without a cancel button gives -1.
    EXPECT_EQ(MessageBoxCancelButton(MB_YESNO), -1);
    EXPECT_EQ(MessageBoxCancelButton(MB_YESNOCANCEL), IDCANCEL);
}

TEST(Prompt, HeadlessAnswersTheDefaultButton) {
    HeadlessPrompt p;
    // The headless prompt answers with the style's default, here the second button of yes/no.
    EXPECT_EQ(p.Ask("Continue?", "", MB_YESNO | MB_DEFBUTTON2, 0), IDNO);
    std::string value = "keep";
    // Input fails and leaves the value as it was.
    EXPECT_FALSE(p.Input("Address:", value));
    EXPECT_EQ(value, "keep");
}

TEST(Prompt, ScriptedRecordsCallsAndAnswersInOrder) {
    ScriptedPrompt p;
    p.QueueAnswer(IDNO);
    p.QueueInput(std::string("10.0.0.2"));
    // nullopt queues an input that will be declined.
    p.QueueInput(std::nullopt);
    ScopedContext scope([&] {
        AppContext c;
        c.prompt = &p;
        return c;
    }());
    EXPECT_EQ(fw::MessageBox("Save?", MB_YESNOCANCEL, 12), IDNO);
    EXPECT_EQ(fw::MessageBox("Again?", MB_YESNOCANCEL), IDYES); // queue empty: the default
    std::string v;
    EXPECT_TRUE(p.Input("Address", v));
    EXPECT_EQ(v, "10.0.0.2");
    EXPECT_FALSE(p.Input("Address", v));
    {
        auto wait = p.ShowWait("Homing...");
        wait->SetText("Still homing...");
    }
    auto calls = p.Calls();
    // Only the two MessageBox questions count as calls; Input and ShowWait are not recorded here.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].text, "Save?");
    EXPECT_EQ(calls[0].style, unsigned(MB_YESNOCANCEL));
    EXPECT_EQ(calls[0].helpId, 12u);
    // The wait's first text and each later SetText are kept in order.
    EXPECT_EQ(p.WaitTexts(), (std::vector<std::string>{"Homing...", "Still homing..."}));
}
