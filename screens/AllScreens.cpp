#include "screens/AllScreens.h"

#include "framework/qt/ScreenFit.h"
#include "screens/AxisMeasScreens.h"
#include "screens/BridgeScreens.h"
#include "screens/Calibration6dScreens.h"
#include "screens/ControlScreens.h"
#include "screens/DataCollScreens.h"
#include "screens/DocumentDialogScreens.h"
#include "screens/DocumentViewScreens.h"
#include "screens/EquipmentScreens.h"
#include "screens/ErrorMapScreens.h"
#include "screens/ExporterScreens.h"
#include "screens/GraphScreens.h"
#include "screens/Laser1DScreens.h"
#include "screens/MenuScreens.h"
#include "screens/MessageBoxScreens.h"
#include "screens/OptionsScreens.h"
#include "screens/TemplateScreens.h"
#include "screens/ToolsScreens.h"
#include "screens/WizardScreens.h"
#include "shell/MainFrame.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QToolBar>
#include <QWindow>

ScreenCatalog AllScreens() {
    ScreenCatalog all;
    for (ScreenCatalog part :
         {MessageBoxScreens(),     ControlScreens(),       GraphScreens(),    Laser1DScreens(),
          EquipmentScreens(),      OptionsScreens(),       ToolsScreens(),    TemplateScreens(),
          DocumentDialogScreens(), ErrorMapScreens(),      BridgeScreens(),   ErrorMapViewScreens(),
          TableViewScreens(),      ReportViewScreens(),    AxisMeasScreens(), DataCollScreens(),
          WizardScreens(),         Calibration6dScreens(), ExporterScreens(), MenuScreens()})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

namespace {

// How long the main window waits for the window manager to show it at most.
constexpr int kExposeWaitMs = 2000;

} // namespace

void ShowMainFrameAsPictured(CMainFrame& frame) {
    // Shown anew, as any window of the program is, so that it is fitted to the screen as it shows.
    frame.hide();
    frame.setWindowState(Qt::WindowNoState);
    for (int bar = 0; bar < CViewToolBars::kCount; ++bar)
        frame.ToolBar(CViewToolBars::Bar(bar))->setVisible(true);
    // 1280 x 800, or less by room for the largest frame a window manager draws around it.
    const QScreen* screen = frame.screen();
    const QSize room = screen ? screen->availableGeometry().size() - QSize(16, 48) : QSize(1280, 800);
    frame.resize(QSize(1280, 800).boundedTo(room));
    frame.show();
    QElapsedTimer waited;
    waited.start();
    while (!(frame.windowHandle() && frame.windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // The window manager may still be drawing its frame as it shows the window: once more after it.
    for (int turn = 0; turn < 10; ++turn)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    fw::qt::ScreenFit::Fit(frame);
}

namespace {

std::string RectText(const QRect& rect) {
    return std::to_string(rect.width()) + "x" + std::to_string(rect.height()) + " at " +
           std::to_string(rect.x()) + "," + std::to_string(rect.y());
}

} // namespace

std::string OffScreenText(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (!screen)
        return "it is on no screen";
    // The window manager fits a maximised window to the screen itself.
    if (window.isMaximized() || window.isFullScreen())
        return {};
    const QRect area = screen->availableGeometry();
    // While the window manager reparents a window, the frame read back can be nonsense.
    QRect outer = window.frameGeometry();
    if (!outer.contains(window.geometry()))
        outer = window.geometry();
    if (area.contains(outer))
        return {};
    return "its frame, " + RectText(outer) + ", is not within the screen's " + RectText(area);
}
