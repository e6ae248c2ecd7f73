#pragma once

#include "framework/qt/CommandDef.h"
#include "framework/qt/CommandTarget.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace fw::qt {

class PictureSheets;

// The program's commands as QActions, one per command id, made from one table. Enable and check
// states come from the update handlers of the targets in the order the chain gives (child
// window, view, document, frame, application), asked before a menu opens and on an idle timer;
// a triggered action goes to the first target that handles it.
class CommandRouter : public QObject {
public:
    using Chain = std::function<std::vector<CommandTarget*>()>;

    CommandRouter(const std::vector<CommandDef>& table, Chain chain, QObject* parent = nullptr);

    // Null for an id that is not in the table.
    QAction* Action(unsigned id) const;
    const CommandDef* Def(unsigned id) const;
    std::vector<unsigned> Ids() const;
    // The rows in the order of the table, which is the order of the menus.
    const std::vector<CommandDef>& Table() const { return m_table; }

    // What the chain says about the command now (disabled when nobody claims it).
    CommandUi Query(unsigned id) const;
    // Asks the chain for every command and sets the actions.
    void UpdateAll();
    void Update(unsigned id);
    // Runs the command when the chain enables it; false when it is disabled or unhandled.
    bool Execute(unsigned id);
    // Called with the id before each command the chain enables runs.
    void OnExecute(std::function<void(unsigned id)> starting) { m_starting = std::move(starting); }
    // Updates the menu's actions each time it is about to open.
    void WatchMenu(QMenu* menu);
    // The idle update, every intervalMs while the program runs.
    void StartIdleUpdates(int intervalMs);
    // The idle timer, for others that refresh with the commands (the window title).
    QTimer& Idle() { return m_idle; }

private:
    void Apply(QAction* action, const CommandUi& ui);

    Chain m_chain;
    std::function<void(unsigned)> m_starting;
    std::vector<CommandDef> m_table;
    std::map<unsigned, size_t> m_rows;
    std::map<unsigned, QAction*> m_actions;
    QTimer m_idle;
    // The pictures of the commands' icons drawn ahead, read a sheet at a time.
    std::shared_ptr<PictureSheets> m_pictures;
};

} // namespace fw::qt
