// The main window's menus and toolbars as the operator sees them: entries, order, separators,
// submenus and shortcuts.
#include "tests/shell/FrameFixture.h"

#include <QAction>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <map>
#include <ostream>
#include <string>
#include <vector>

using namespace shell_test;

namespace {

// One entry: the menu (or toolbar) it stands in, its text ("-" a separator, a trailing " >" a
// submenu) and its shortcut.
struct Entry {
    // Menu path of the entry, with nested titles joined by "/" (for example "&File/&Import" for
    // the Import submenu's items). For toolbar rows it holds the bar's object name instead.
    std::string where;
    // Text as Qt holds it, mnemonic "&" included. "-" stands for a separator, and a trailing " >"
    // marks the row that opens a submenu.
    std::string text;
    // The shortcut's portable text, for example "Ctrl+Alt+E", or empty when there is none. In
    // kToolBars this column holds the starting edge ("top" or "left") instead.
    std::string shortcut;
    // The defaulted comparison checks all three fields. EXPECT_EQ on two vectors of entries
    // therefore fails on any difference in content, count or order.
    bool operator==(const Entry&) const = default;
};

// gtest finds this overload by argument-dependent lookup and uses it to print entries in failure
// output. Each entry prints in the same brace form the tables use, so a differing entry can be
// matched against its table row.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{\"" << e.where << "\", \"" << e.text << "\", \"" << e.shortcut << "\"}";
}

// The main menu, in order; separators as "-", submenus as their title and " >".
const std::vector<Entry> kMainMenu = {
    {"&File", "&New", "Ctrl+N"},
    {"&File", "&Open...", "Ctrl+O"},
    {"&File", "&Save", "Ctrl+S"},
    {"&File", "Save &As...", ""},
    {"&File", "Proper&ties...", "Ctrl+T"},
    {"&File", "-", ""},
    {"&File", "&Import >", ""},
    {"&File/&Import", "ZIR &ASCII File...", ""},
    {"&File/&Import", "&Fixture Correction Data...", ""},
    {"&File/&Import", "&Orvane Legacy Document (V1)", ""},
    {"&File", "&Export >", ""},
    {"&File/&Export", "&ASCII File...", ""},
    {"&File/&Export", "To &Excel...", ""},
    {"&File/&Export", "VolComp File (.cmp)", ""},
    {"&File/&Export", "VolComp File (.dat)", ""},
    {"&File/&Export", "&VolComp File...", ""},
    {"&File/&Export", "Download Comp File", ""},
    {"&File", "&Browse...", "Ctrl+B"},
    {"&File", "CMM Calibration &Template >", ""},
    {"&File/CMM Calibration &Template", "&Create...", ""},
    {"&File/CMM Calibration &Template", "Edit...", ""},
    {"&File/CMM Calibration &Template", "Compare...", ""},
    {"&File/CMM Calibration &Template", "Convert Legacy Template (V1)...", ""},
    {"&File", "&Fixture Correction File >", ""},
    {"&File/&Fixture Correction File", "&Create...", ""},
    {"&File/&Fixture Correction File", "&Edit...", ""},
    {"&File", "-", ""},
    {"&File", "&Print...", "Ctrl+P"},
    {"&File", "Print Pre&view", ""},
    {"&File", "P&rint Setup...", ""},
    {"&File", "-", ""},
    {"&File", "Recent File 1", ""},
    {"&File", "Recent File 2", ""},
    {"&File", "Recent File 3", ""},
    {"&File", "Recent File 4", ""},
    {"&File", "-", ""},
    {"&File", "E&xit", ""},
    {"&View", "&6-D LASER", "F2"},
    {"&View", "&1-D LASER", "F3"},
    {"&View", "&Graph Measured", "F4"},
    {"&View", "Graph &Errormap", "F5"},
    {"&View", "T&able", "F6"},
    {"&View", "Summary &Report", "F7"},
    {"&View", "-", ""},
    {"&View", "&Toolbars >", ""},
    {"&View/&Toolbars", "Views", ""},
    {"&View/&Toolbars", "Standard", ""},
    {"&View/&Toolbars", "Import/Export", ""},
    {"&View/&Toolbars", "6-D LASER", ""},
    {"&View/&Toolbars", "1-D LASER", ""},
    {"&View/&Toolbars", "Graph Measured Data", ""},
    {"&View/&Toolbars", "Graph Errormap", ""},
    {"&View/&Toolbars", "Table", ""},
    {"&View/&Toolbars", "Report", ""},
    {"&View", "&Status Bar", ""},
    {"&Calibration", "&Calibration Wizard...", "F12"},
    {"&Calibration", "Calculate Error Map", "F9"},
    {"&Calibration", "&Error Map Data", "Ctrl+Alt+E"},
    {"&Calibration", "Edit &Fixture Correction Data", ""},
    {"&Calibration", "Edit &Standard Deflections", ""},
    {"&Graph", "Remove Slope", "Ctrl+Alt+S"},
    {"&Graph", "Remove Hysteresis", "Ctrl+Alt+H"},
    {"&Graph", "Average Line", "Ctrl+Alt+A"},
    {"&Graph", "Smooth Average Line", "Ctrl+Alt+M"},
    {"&Graph", "Offset Lines", "Ctrl+Alt+L"},
    {"&Graph", "Tunctate tail", ""},
    {"&Graph", "Print Current Graph Direct", ""},
    {"&Graph", "-", ""},
    {"&Graph", "&Linear", ""},
    {"&Graph", "&Horizontal Straightness", ""},
    {"&Graph", "&Vertical Straightness", ""},
    {"&Graph", "&Roll", ""},
    {"&Graph", "&Pitch", ""},
    {"&Graph", "&Yaw", ""},
    {"&Graph", "&Environment Data", ""},
    {"&Graph", "-", ""},
    {"&Graph", "Analyse &X-Axis", ""},
    {"&Graph", "Analyse &Y-Axis", ""},
    {"&Graph", "Analyse &Z-Axis", ""},
    {"&Graph", "-", ""},
    {"&Graph", "Delete &Selected Error of >", ""},
    {"&Graph/Delete &Selected Error of", "Run &1", ""},
    {"&Graph/Delete &Selected Error of", "Run &2", ""},
    {"&Graph/Delete &Selected Error of", "Run &3", ""},
    {"&Graph/Delete &Selected Error of", "Run &4", ""},
    {"&Graph/Delete &Selected Error of", "Run &5", ""},
    {"&Graph/Delete &Selected Error of", "Run &6", ""},
    {"&Graph/Delete &Selected Error of", "Run &7", ""},
    {"&Graph/Delete &Selected Error of", "Run &8", ""},
    {"&Graph", "Delete &All Errors of >", ""},
    {"&Graph/Delete &All Errors of", "Run &1", ""},
    {"&Graph/Delete &All Errors of", "Run &2", ""},
    {"&Graph/Delete &All Errors of", "Run &3", ""},
    {"&Graph/Delete &All Errors of", "Run &4", ""},
    {"&Graph/Delete &All Errors of", "Run &5", ""},
    {"&Graph/Delete &All Errors of", "Run &6", ""},
    {"&Graph/Delete &All Errors of", "Run &7", ""},
    {"&Graph/Delete &All Errors of", "Run &8", ""},
    {"&Graph", "Delete All Runs", ""},
    {"&Graph", "Edit...", ""},
    {"&Graph", "Smoothing...", ""},
    {"&Tools", "&Equipment Manager...", "F10"},
    {"&Tools", "System Info", ""},
    {"&Tools", "&Show Level Sensors", ""},
    {"&Tools", "Toggle Comm Log", ""},
    {"&Tools", "&Move...", ""},
    {"&Tools", "Show drift info", ""},
    {"&Tools", "Reset Drift Info", ""},
    {"&Tools", "&Metrology Tests >", ""},
    {"&Tools/&Metrology Tests", "&CMM Axis Measurement...", ""},
    {"&Tools/&Metrology Tests", "&Straightness Indicator vs. Laser...", ""},
    {"&Tools", "Lasers &6-D >", ""},
    {"&Tools/Lasers &6-D", "&Zero Counter", ""},
    {"&Tools", "Lasers &1-D >", ""},
    {"&Tools/Lasers &1-D", "&Zero Counter", ""},
    {"&Tools/Lasers &1-D", "&Reset", ""},
    {"&Tools", "&CMM >", ""},
    {"&Tools/&CMM", "&Home!", ""},
    {"&Tools/&CMM", "Direct Comm...", "Ctrl+Shift+D"},
    {"&Tools/&CMM", "&Reset!", ""},
    {"&Tools/&CMM", "Update Thermal Model...", ""},
    {"&Tools", "-", ""},
    {"&Tools", "&Options", ""},
    {"&Help", "What's &This?", "Shift+F1"},
    {"&Help", "Trelmark on the &Web", ""},
    {"&Help", "-", ""},
    {"&Help", "&About Orvane...", ""},
};

// The toolbars in the order they are made, with their caption and the window edge they start at.
const std::vector<Entry> kToolBars = {
    {"Standard", "Standard Toolbar", "top"},
    {"Views", "Views Toolbar", "top"},
    {"Report", "Report Toolbar", "left"},
    {"Monitor", "Monitor Toolbar", "top"},
    {"Laser1D", "1-D LASER Toolbar", "top"},
    {"Graph", "Graph Toolbar for Measured Data", "left"},
    {"GraphErrormap", "Graph Toolbar for Errormap", "left"},
    {"Table", "Table Toolbar", "left"},
    {"ImportExport", "Import\\Export Toolbar ", "top"},
};

// The buttons of each toolbar in the order the bar holds them, keyed by the bar's object name. The
// text and shortcut columns are read from each button's QAction, exactly as menu items are read.
const std::vector<Entry> kButtons = {
    {"Standard", "&New", "Ctrl+N"},
    {"Standard", "&Open...", "Ctrl+O"},
    {"Standard", "&Save", "Ctrl+S"},
    {"Standard", "-", ""},
    {"Standard", "What's &This?", "Shift+F1"},
    {"Standard", "&About Orvane...", ""},
    {"Views", "&6-D LASER", "F2"},
    {"Views", "&1-D LASER", "F3"},
    {"Views", "&Graph Measured", "F4"},
    {"Views", "Graph &Errormap", "F5"},
    {"Views", "T&able", "F6"},
    {"Views", "Summary &Report", "F7"},
    {"Report", "Print Calibration Report Direct", ""},
    {"Monitor", "&Equipment Manager...", "F10"},
    {"Monitor", "-", ""},
    {"Monitor", "&Calibration Wizard...", "F12"},
    {"Monitor", "-", ""},
    {"Monitor", "System Info", ""},
    {"Monitor", "&Show Level Sensors", ""},
    {"Monitor", "Toggle Comm Log", ""},
    {"Monitor", "-", ""},
    {"Monitor", "&Move...", ""},
    {"Monitor", "-", ""},
    {"Monitor", "Show drift info", ""},
    {"Monitor", "Reset Drift Info", ""},
    {"Laser1D", "&Equipment Manager...", "F10"},
    {"Laser1D", "-", ""},
    {"Laser1D", "&Calibration Wizard...", "F12"},
    {"Laser1D", "-", ""},
    {"Laser1D", "System Info", ""},
    {"Laser1D", "Toggle Comm Log", ""},
    {"Laser1D", "-", ""},
    {"Laser1D", "&Move...", ""},
    {"Graph", "Print Current Graph Direct", ""},
    {"Graph", "-", ""},
    {"Graph", "Remove Slope", "Ctrl+Alt+S"},
    {"Graph", "Remove Hysteresis", "Ctrl+Alt+H"},
    {"Graph", "-", ""},
    {"Graph", "Average Line", "Ctrl+Alt+A"},
    {"Graph", "Smooth Average Line", "Ctrl+Alt+M"},
    {"Graph", "-", ""},
    {"Graph", "Run 1", ""},
    {"Graph", "Run 2", ""},
    {"Graph", "Run 3", ""},
    {"Graph", "Run 4", ""},
    {"Graph", "Run 5", ""},
    {"Graph", "Run 6", ""},
    {"Graph", "Run 7", ""},
    {"Graph", "Run 8", ""},
    {"GraphErrormap", "Print Current Graph Direct", ""},
    {"GraphErrormap", "-", ""},
    {"GraphErrormap", "Calculate Error Map", "F9"},
    {"GraphErrormap", "-", ""},
    {"GraphErrormap", "Edit &Fixture Correction Data", ""},
    {"GraphErrormap", "Edit &Standard Deflections", ""},
    {"GraphErrormap", "-", ""},
    {"GraphErrormap", "Tunctate tail", ""},
    {"GraphErrormap", "Offset Lines", "Ctrl+Alt+L"},
    {"Table", "Print Data Table Direct", ""},
    {"ImportExport", "ZIR &ASCII File...", ""},
    {"ImportExport", "-", ""},
    {"ImportExport", "&ASCII File...", ""},
    {"ImportExport", "To &Excel...", ""},
    {"ImportExport", "VolComp File (.cmp)", ""},
    {"ImportExport", "VolComp File (.dat)", ""},
    {"ImportExport", "-", ""},
    {"ImportExport", "Download Comp File", ""},
    {"ImportExport", "-", ""},
    {"ImportExport", "&Fixture Correction Data...", ""},
};

// Converts to UTF-8 std::string so that actions and titles compare directly against the tables'
// plain literals.
std::string Text(const QString& s) {
    return s.toStdString();
}

// Depth-first walk over the menu's actions. A submenu first adds its own " >" row and is then
// walked in place, so its items follow that row directly. The path grows by "/" plus the submenu's
// title at each level.
void Walk(const QMenu* menu, const std::string& where, std::vector<Entry>& out) {
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            out.push_back({where, "-", ""});
        } else if (const QMenu* sub = action->menu()) {
            // The row uses the submenu's title, not the action's text; the tables record the
            // title.
            out.push_back({where, Text(sub->title()) + " >", ""});
            Walk(sub, where + "/" + Text(sub->title()), out);
        } else {
            // QKeySequence::toString() yields the portable form and an empty string when no
            // shortcut is set, so entries without keys read "".
            out.push_back({where, Text(action->text()), Text(action->shortcut().toString())});
        }
    }
}

// Only top-level actions that carry a menu are walked. A plain action placed directly on the bar
// adds no row.
std::vector<Entry> MenuBarEntries(const QMenuBar* bar) {
    std::vector<Entry> out;
    for (QAction* action : bar->actions())
        if (const QMenu* menu = action->menu())
            Walk(menu, Text(menu->title()), out);
    return out;
}

class FrameMenus : public FrameFixture {};

// The whole main menu is compared in one expectation. An added, removed, renamed or moved item,
// separator or shortcut fails it, and the printed diff shows which entries differ.
TEST_F(FrameMenus, TheMainMenuHasEveryEntryInItsPlaceWithItsShortcut) {
    EXPECT_EQ(MenuBarEntries(Frame().MainMenu()), kMainMenu);
}

// This menu is not reached from the menu bar (kMainMenu has no such title), so it is looked up
// among all QMenu children by title. If it is missing, entries stays empty and the comparison
// fails. Two menus with this title would both be walked and give two rows.
TEST_F(FrameMenus, TheDataCollectionMenuHoldsOnlyTheAbort) {
    std::vector<Entry> entries;
    for (const QMenu* menu : Frame().findChildren<QMenu*>())
        if (menu->title() == "&Data Collection")
            Walk(menu, Text(menu->title()), entries);
    EXPECT_EQ(entries, (std::vector<Entry>{{"&Data Collection", "Abort", ""}}));
}

TEST_F(FrameMenus, EachToolbarHasItsButtonsAndSeparatorsInOrder) {
    std::vector<Entry> bars;
    std::vector<Entry> buttons;
    // findChildren returns the bars in child order, which is what kToolBars lists.
    for (QToolBar* bar : Frame().findChildren<QToolBar*>()) {
        const std::string name = Text(bar->objectName());
        bars.push_back({name, Text(bar->windowTitle()),
                        Frame().toolBarArea(bar) == Qt::LeftToolBarArea ? "left" : "top"});
        for (QAction* action : bar->actions())
            buttons.push_back({name, action->isSeparator() ? "-" : Text(action->text()),
                               Text(action->shortcut().toString())});
    }
    // Checks the bars' names, captions and edges first, then every button of every bar in one flat
    // list.
    EXPECT_EQ(bars, kToolBars);
    EXPECT_EQ(buttons, kButtons);
}

// Every command's icon at the toolbars' size is its own drawing as drawn there, greyed, highlighted
// and checked alike: the pictures drawn ahead for the toolbars are each in its place.
TEST_F(FrameMenus, EachIconAtTheToolbarSizeShowsItsOwnDrawing) {
    // One size is taken from the Standard bar and used for every command's icon.
    const QSize size = Frame().ToolBar(CViewToolBars::kStandard)->iconSize();
    int icons = 0;
    for (unsigned id : Frame().Commands().Ids()) {
        const fw::qt::CommandDef* def = Frame().Commands().Def(id);
        // def->icon is a C string whose first character is tested. An empty string means the
        // command has no icon, and it is skipped without being counted.
        if (!*def->icon)
            continue;
        ++icons;
        // The icon the frame actually attached, compared against a QIcon built straight from the
        // same resource path.
        const QIcon shown = Frame().Commands().Action(id)->icon();
        const QIcon drawing(QString::fromLatin1(def->icon));
        // All six mode/state combinations are compared. A pixmap the frame prepared for just one
        // of them (for example the disabled look) must still match what the file itself yields.
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
            for (QIcon::State state : {QIcon::Off, QIcon::On})
                EXPECT_EQ(shown.pixmap(size, mode, state).toImage(),
                          drawing.pixmap(size, mode, state).toImage())
                    << def->icon << " " << mode << " " << state;
    }
    // Guards against a vacuous pass: if no command had an icon, the loop would check nothing.
    EXPECT_GT(icons, 0);
}

// Every shortcut works from the window whatever menu or toolbar shows the command, and none is
// given twice.
TEST_F(FrameMenus, EachShortcutBelongsToOneCommandOfTheWindow) {
    // Counts each shortcut text over the actions added to the frame widget itself; actions that
    // sit only in a menu or toolbar are not counted. Reading from the frame is what ties a key to
    // the window rather than to a visible menu.
    std::map<std::string, int> uses;
    for (QAction* action : Frame().actions())
        if (!action->shortcut().isEmpty())
            ++uses[Text(action->shortcut().toString())];
    // Only the main menu's shortcuts are checked. uses[] inserts 0 for a key the frame lacks,
    // which fails as 0 != 1, and a key on two actions fails as 2.
    for (const Entry& e : kMainMenu)
        if (!e.shortcut.empty()) {
            EXPECT_EQ(uses[e.shortcut], 1) << e.text;
        }
}

} // namespace
