#include "screens/MenuScreens.h"

#include "framework/qt/CommandRouter.h"
#include "app/CommandIds.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewGraph.h"
#include "views/TreeViewAxisErrors.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>

#include <utility>

ScreenCatalog MenuScreens() {
    CMainFrame* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CMainFrame*>(w))
            frame = found;
    if (!frame)
        return {};
    ScreenCatalog menus;
    for (QAction* item : frame->MainMenu()->actions()) {
        QMenu* menu = item->menu();
        if (!menu)
            continue;
        const QString title = QString(item->text()).remove('&');
        menus.push_back({"Menu_" + QString(title).remove(' ').toStdString(), [frame, menu] {
                             // The frame's own actions in a menu of the shot's own, with the states
                             // the frame gives them before a menu opens.
                             frame->Commands().UpdateAll();
                             auto* shown = new QMenu;
                             shown->addActions(menu->actions());
                             return static_cast<QWidget*>(shown);
                         }});
    }
    // The measured-data graph's context menus, on the frame's own commands and their states.
    for (const auto& [name, kind] : {std::pair{"CtxGraphRun", CAxisTreeModel::Menu::kGraphRun},
                                     std::pair{"CtxGraphError", CAxisTreeModel::Menu::kGraphError}}) {
        menus.push_back({name, [frame, kind = kind]() -> QWidget* {
                             frame->OnChooseView(cmd::kViewGraph);
                             auto* graph = dynamic_cast<COrvaneViewGraph*>(frame->CurrentView());
                             return graph ? graph->Tree()->CreateMenu(kind, nullptr) : nullptr;
                         }});
    }
    return menus;
}
