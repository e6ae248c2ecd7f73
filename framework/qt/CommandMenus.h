#pragma once

#include <vector>

class QMenu;
class QToolBar;
class QWidget;

namespace fw::qt {

class CommandRouter;

// The menus that the rows of the router's table name, with their submenus, entries and
// separators; the top menus in the order their first command comes in the table, owned by parent.
// The router updates every one of them before it opens.
std::vector<QMenu*> BuildMenus(CommandRouter& router, QWidget* parent);
// Adds the buttons the table places on toolbar number bar, a separator between two groups.
void FillToolBar(QToolBar& toolBar, const CommandRouter& router, int bar);

} // namespace fw::qt
