#include "screens/MenuScreens.h"

#include "app/CommandIds.h"
#include "framework/qt/CommandRouter.h"
#include "screens/PrinterHolder.h"
#include "shell/FrameViewHost.h"
#include "shell/MainFrame.h"
#include "views/OrvaneViewGraph.h"
#include "views/TreeViewAxisErrors.h"
#include "views/ViewPrinter.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>

#include <utility>

namespace {

// File > Print's dialog (as the table asks with a printer) and File > Print Setup's, on a printer
// with the program's page layout. Without a printer on this machine the dialog offers a PDF file,
// named here as a print of the table would be, not after the shot's passing home folder.
struct TablePrinterHolder : PrinterHolder {
    explicit TablePrinterHolder(const QPageLayout& layout) : PrinterHolder(layout) {
        m_printer.setDocName(CViewPrinter::JobName("Demo", "Table"));
        m_printer.setOutputFileName(m_printer.docName() + ".pdf");
    }
};

class PrintShot : private TablePrinterHolder, public QPrintDialog {
public:
    explicit PrintShot(const QPageLayout& layout) : TablePrinterHolder(layout), QPrintDialog(&m_printer) {}
};

class PageSetupShot : private PrinterHolder, public QPageSetupDialog {
public:
    explicit PageSetupShot(const QPageLayout& layout) : PrinterHolder(layout), QPageSetupDialog(&m_printer) {}
};

// A menu's picture, then one of each of its submenus ("Menu_File", "Menu_File_Import", ...).
void AddMenu(ScreenCatalog& menus, CMainFrame* frame, QMenu* menu, const std::string& name) {
    menus.push_back({name, [frame, menu] {
                         // The frame's own actions in a menu of the shot's own, with the states the
                         // frame gives them before a menu opens.
                         frame->Commands().UpdateAll();
                         auto* shown = new QMenu;
                         shown->addActions(menu->actions());
                         return static_cast<QWidget*>(shown);
                     }});
    for (QAction* item : menu->actions())
        if (QMenu* submenu = item->menu())
            AddMenu(menus, frame, submenu,
                    name + "_" + QString(item->text()).remove('&').remove(' ').toStdString());
}

} // namespace

ScreenCatalog MenuScreens() {
    CMainFrame* frame = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = dynamic_cast<CMainFrame*>(w))
            frame = found;
    if (!frame)
        return {};
    ScreenCatalog menus;
    for (QAction* item : frame->MainMenu()->actions())
        if (QMenu* menu = item->menu())
            AddMenu(menus, frame, menu,
                    "Menu_" + QString(item->text()).remove('&').remove(' ').toStdString());
    // The measured-data graph's context menus, on the frame's own commands and their states.
    for (const auto& [name, kind] : {std::pair{"CtxGraphRun", CAxisTreeModel::Menu::kGraphRun},
                                     std::pair{"CtxGraphError", CAxisTreeModel::Menu::kGraphError}}) {
        menus.push_back({name, [frame, kind = kind]() -> QWidget* {
                             frame->OnChooseView(cmd::kViewGraph);
                             auto* graph = dynamic_cast<COrvaneViewGraph*>(frame->CurrentView());
                             return graph ? graph->Tree()->CreateMenu(kind, nullptr) : nullptr;
                         }});
    }
    // The views' host, a child of the frame, has the program's page layout.
    const CFrameViewHost* host = nullptr;
    for (QObject* child : frame->children())
        if (auto* found = dynamic_cast<CFrameViewHost*>(child))
            host = found;
    if (host) {
        const QPageLayout layout = host->PageLayout();
        menus.push_back({"QPrintDialog", [layout] { return static_cast<QWidget*>(new PrintShot(layout)); }});
        menus.push_back(
            {"QPageSetupDialog", [layout] { return static_cast<QWidget*>(new PageSetupShot(layout)); }});
    }
    return menus;
}
