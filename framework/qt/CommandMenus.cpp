/*
 * Builds menus and toolbars from the router's command table. BuildMenus walks the table once, in
 * order; MenuBuilder keeps one OpenMenu per path, so a repeated path reuses its menu, and
 * separators follow the group of the last entry, command or submenu, added to each menu.
 * FillToolBar collects the places for one toolbar, sorts them by group and then order, and inserts
 * a separator wherever the group changes.
 */
#include "framework/qt/CommandMenus.h"

#include "framework/qt/CommandRouter.h"
#include "framework/qt/QtText.h"

#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace fw::qt {

namespace {

// A menu being filled and the group of its last entry.
struct OpenMenu {
    QMenu* menu = nullptr;
    bool empty = true;
    int lastGroup = 0;

    // The separator goes before the first entry of a new group.
    void Enter(int group) {
        if (!empty && group != lastGroup)
            menu->addSeparator();
        empty = false;
        lastGroup = group;
    }
};

class MenuBuilder {
public:
    MenuBuilder(CommandRouter& router, QWidget* parent) : m_router(router), m_parent(parent) {}

    // The menu of the path, made with its parents where the first entry of group asks for it.
    QMenu* MenuFor(const std::string& path, int group) {
        // Menus are found by their full path, so a submenu is made only once, at its first
        // command, whose group decides the separator before it in the parent.
        auto found = m_menus.find(path);
        if (found != m_menus.end())
            return found->second.menu;
        const size_t slash = path.rfind('/');
        QMenu* menu = nullptr;
        if (slash == std::string::npos) {
            menu = new QMenu(ToQString(path), m_parent);
            m_tops.push_back(menu);
        } else {
            const std::string parentPath = path.substr(0, slash);
            // The recursion makes missing ancestors first: "&File/&Import/&Old" makes "&File",
            // then "&File/&Import".
            MenuFor(parentPath, group);
            OpenMenu& parent = m_menus[parentPath];
            parent.Enter(group);
            menu = parent.menu->addMenu(ToQString(path.substr(slash + 1)));
        }
        m_router.WatchMenu(menu);
        // Indexing creates the OpenMenu entry here; it stays empty until a command enters, so no
        // separator comes before a menu's first entry.
        m_menus[path].menu = menu;
        return menu;
    }

    void Add(const CommandDef& def) {
        MenuFor(def.menu, def.menuGroup);
        OpenMenu& menu = m_menus[def.menu];
        menu.Enter(def.menuGroup);
        menu.menu->addAction(m_router.Action(def.id));
    }

    std::vector<QMenu*> Tops() const { return m_tops; }

private:
    CommandRouter& m_router;
    QWidget* m_parent;
    std::map<std::string, OpenMenu> m_menus;
    std::vector<QMenu*> m_tops;
};

} // namespace

std::vector<QMenu*> BuildMenus(CommandRouter& router, QWidget* parent) {
    MenuBuilder builder(router, parent);
    // Rows with empty menu text appear in no menu.
    for (const CommandDef& def : router.Table())
        if (*def.menu)
            builder.Add(def);
    return builder.Tops();
}

void FillToolBar(QToolBar& toolBar, const CommandRouter& router, int bar) {
    std::vector<std::tuple<int, int, unsigned>> buttons;
    for (const CommandDef& def : router.Table())
        for (const ToolBarPlace& place : def.toolBars)
            if (place.bar == bar)
                buttons.emplace_back(place.group, place.order, def.id);
    // The sort is stable, so buttons with equal group and order keep the table's order.
    std::stable_sort(buttons.begin(), buttons.end(), [](const auto& a, const auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0 && std::get<0>(buttons[i]) != std::get<0>(buttons[i - 1]))
            toolBar.addSeparator();
        toolBar.addAction(router.Action(std::get<2>(buttons[i])));
    }
}

} // namespace fw::qt
