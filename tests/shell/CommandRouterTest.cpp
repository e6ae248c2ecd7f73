// The command layer: one action per command, states from the first target that claims a command.
#include "framework/qt/CommandRouter.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Claims the commands it is told, with the state it is told, and records what it ran.
class Target : public fw::qt::CommandTarget {
public:
    // Claims only the ids in owns, reporting the enabled and checked state it was built with.
    Target(std::string name, std::vector<unsigned> owns, bool enabled = true, bool checked = false)
        : m_name(std::move(name)), m_owns(std::move(owns)), m_enabled(enabled), m_checked(checked) {}

    // Records every id it is asked about, even ones it does not own, so tests can see which
    // targets the router consulted. Returning false passes the command on.
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override {
        asked.push_back(ui.Id());
        if (!Owns(ui.Id()))
            return false;
        ui.Enable(m_enabled);
        ui.SetCheck(m_checked);
        return true;
    }
    // Returns false for ids it does not own, so the router tries the next target.
    bool OnCommand(unsigned id) override {
        if (!Owns(id))
            return false;
        ran.push_back(id);
        return true;
    }

    std::vector<unsigned> asked;
    std::vector<unsigned> ran;

private:
    bool Owns(unsigned id) const { return std::find(m_owns.begin(), m_owns.end(), id) != m_owns.end(); }

    std::string m_name;
    std::vector<unsigned> m_owns;
    bool m_enabled;
    bool m_checked;
};

// Columns used below: id, menu text with a tab-separated shortcut hint, shortcut, then tooltip and
// status-bar prompt.
const std::vector<fw::qt::CommandDef> kTable = {
    {1, "&One\tCtrl+1", "Ctrl+1", "", "One tip", "One prompt"},
    {2, "&Two", "", "", "", ""},
    {3, "&Three", "", "", "", ""},
};

} // namespace

// Chain order is child, null, view, frame. The child owns command 1 but disables it, so Execute(1)
// fails even though the view would run it. Command 2 passes the null entry and is settled by the
// view, so the frame is never asked.
TEST(CommandRouter, TheFirstTargetInTheChainThatClaimsACommandDecides) {
    Target child("child", {1}, false), view("view", {1, 2}, true, true), frame("frame", {2, 3});
    std::vector<fw::qt::CommandTarget*> chain = {&child, nullptr, &view, &frame};
    fw::qt::CommandRouter router(kTable, [&] { return chain; });

    EXPECT_FALSE(router.Query(1).Enabled()) << "the child window disables what the view would run";
    EXPECT_TRUE(router.Query(2).Enabled());
    EXPECT_TRUE(router.Query(2).Checked());
    EXPECT_EQ(frame.asked, std::vector<unsigned>{}) << "nobody behind the claiming target is asked";

    EXPECT_FALSE(router.Execute(1));
    EXPECT_TRUE(router.Execute(2));
    EXPECT_TRUE(router.Execute(3));
    EXPECT_EQ(view.ran, std::vector<unsigned>{2});
    EXPECT_EQ(frame.ran, std::vector<unsigned>{3});

    // The router reads the chain through the lambda on every call, so emptying the vector takes
    // effect at once.
    chain = {};
    EXPECT_FALSE(router.Query(3).Enabled()) << "an unclaimed command is disabled";
    EXPECT_FALSE(router.Execute(3));
}

// The action's text drops everything after the tab. Its enabled state is refreshed from the
// targets when the watched menu emits aboutToShow.
TEST(CommandRouter, ActionsComeFromTheTableAndFollowTheHandlersBeforeAMenuOpens) {
    bool enabled = false;
    struct Toggle : fw::qt::CommandTarget {
        bool* on;
        bool OnUpdateCommand(fw::qt::CommandUi& ui) override {
            ui.Enable(*on);
            return true;
        }
    } target;
    target.on = &enabled;
    fw::qt::CommandRouter router(kTable, [&] { return std::vector<fw::qt::CommandTarget*>{&target}; });

    QAction* one = router.Action(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->text(), "&One") << "the shortcut hint is the action's own";
    EXPECT_EQ(one->shortcut(), QKeySequence("Ctrl+1"));
    EXPECT_EQ(one->toolTip(), "One tip");
    EXPECT_EQ(one->statusTip(), "One prompt");
    EXPECT_EQ(router.Action(99), nullptr);

    QMenu menu;
    menu.addAction(one);
    router.WatchMenu(&menu);
    EXPECT_FALSE(one->isEnabled());
    enabled = true;
    emit menu.aboutToShow();
    EXPECT_TRUE(one->isEnabled());
    one->trigger();
}
