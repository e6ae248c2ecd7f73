#pragma once

#include "screens/ScreenCatalog.h"

#include <string>

class CMainFrame;
class QWidget;

// Every window the screen-shot tool photographs besides the main window.
ScreenCatalog AllScreens();

// Shows the main window as it is photographed: every toolbar out, at the size of a large screen or
// the room the screen leaves.
void ShowMainFrameAsPictured(CMainFrame& frame);

// What keeps a shown window's frame from lying within its screen's room for windows, or an empty
// text when it does.
std::string OffScreenText(const QWidget& window);
