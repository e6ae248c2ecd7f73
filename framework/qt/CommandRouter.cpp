/*
 * Makes one QAction per table row and routes it. Query asks the chain's targets in order and stops
 * at the first whose update handler returns true; Apply copies the answer onto the action. Menu
 * openings, the idle timer and single updates all go through Query and Apply. Execute asks Query
 * again before running, so a command the chain disables never runs, even from an action that still
 * looked enabled.
 */
#include "framework/qt/CommandRouter.h"

#include "framework/qt/FileIcon.h"
#include "framework/qt/PictureSheets.h"
#include "framework/qt/QtText.h"

#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>

namespace fw::qt {

namespace {

// The menu shows the shortcut itself, so the "\t" hint of the table's text is dropped.
QString MenuText(const char* text) {
    QString s = ToQString(text);
    const qsizetype tab = s.indexOf('\t');
    // For example, "&Open\tCtrl+O" becomes "&Open".
    return tab < 0 ? s : s.left(tab);
}

} // namespace

CommandRouter::CommandRouter(const std::vector<CommandDef>& table, Chain chain, QObject* parent)
    : QObject(parent), m_chain(std::move(chain)), m_table(table),
      m_pictures(std::make_shared<PictureSheets>()) {
    for (const CommandDef& def : m_table) {
        // The index is taken into m_table, the router's own copy, so Def stays valid for the
        // router's lifetime. For a duplicate id, the later row wins in both maps.
        m_rows[def.id] = size_t(&def - m_table.data());
        auto* action = new QAction(MenuText(def.text), this);
        if (*def.shortcut) {
            action->setShortcut(QKeySequence(ToQString(def.shortcut)));
            // A key works wherever the main menu does: also in the modeless windows beside the
            // main window (the calibration wizard), never through a modal dialog, which blocks the
            // windows the action stands in.
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        if (*def.icon)
            action->setIcon(FileIcon(ToQString(def.icon), m_pictures));
        if (*def.tip)
            action->setToolTip(ToQString(def.tip));
        if (*def.prompt)
            action->setStatusTip(ToQString(def.prompt));
        // The action stays disabled until the first update asks the chain.
        action->setEnabled(false);
        const unsigned id = def.id;
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
        m_actions[id] = action;
    }
    // The timer runs only once StartIdleUpdates starts it.
    connect(&m_idle, &QTimer::timeout, this, [this] { UpdateAll(); });
}

QAction* CommandRouter::Action(unsigned id) const {
    auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

const CommandDef* CommandRouter::Def(unsigned id) const {
    auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &m_table[it->second];
}

std::vector<unsigned> CommandRouter::Ids() const {
    std::vector<unsigned> ids;
    for (const auto& [id, row] : m_rows)
        ids.push_back(id);
    return ids;
}

CommandUi CommandRouter::Query(unsigned id) const {
    CommandUi ui(id);
    // With no chain, or no target claiming the command, the CommandUi comes back as constructed.
    if (m_chain)
        for (CommandTarget* target : m_chain())
            if (target && target->OnUpdateCommand(ui))
                break;
    return ui;
}

void CommandRouter::Apply(QAction* action, const CommandUi& ui) {
    action->setEnabled(ui.Enabled());
    // Once checkable, an action stays checkable, so a toggle turned off still shows as unchecked
    // rather than plain.
    action->setCheckable(ui.Checked() || ui.Radio() || action->isCheckable());
    action->setChecked(ui.Checked());
}

void CommandRouter::UpdateAll() {
    for (const auto& [id, action] : m_actions)
        Apply(action, Query(id));
}

void CommandRouter::Update(unsigned id) {
    if (QAction* action = Action(id))
        Apply(action, Query(id));
}

bool CommandRouter::Execute(unsigned id) {
    if (!Query(id).Enabled() || !m_chain)
        return false;
    // The hook runs only for enabled commands, before any target and whether or not one handles
    // the command.
    if (m_starting)
        m_starting(id);
    bool handled = false;
    for (CommandTarget* target : m_chain())
        if (target && target->OnCommand(id)) {
            handled = true;
            break;
        }
    // The check state follows the handler, not the click.
    Update(id);
    return handled;
}

void CommandRouter::WatchMenu(QMenu* menu) {
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        // The search is linear, because m_actions is keyed by id; menu entries that are not the
        // router's actions, such as submenus, are left alone.
        for (QAction* action : menu->actions())
            for (const auto& [id, own] : m_actions)
                if (own == action) {
                    Apply(own, Query(id));
                    break;
                }
    });
}

void CommandRouter::StartIdleUpdates(int intervalMs) {
    m_idle.start(intervalMs);
}

} // namespace fw::qt
