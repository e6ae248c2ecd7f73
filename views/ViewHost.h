#pragma once

#include <QPageLayout>

#include <string>

class CAppData;

namespace fw::qt {
class CommandRouter;
class ProgressBar;
} // namespace fw::qt

// What a view asks of the program around it: whether a data collection runs, the status bar,
// the settings, the application's page layout, and the command chain of the main window.
class CViewHost {
public:
    virtual ~CViewHost() = default;
    virtual int IsCollectingData() const = 0;
    // Status pane 0.
    virtual void SetStatusText(const std::string& text) = 0;
    virtual CAppData& AppData() = 0;
    // 1 portrait, 2 landscape.
    virtual void SetPaperOrientation(int orientation) = 0;
    virtual QPageLayout PageLayout() const = 0;
    // The main window's commands; null where a view stands alone.
    virtual fw::qt::CommandRouter* Commands() = 0;
    // Whether a default printer is there; without one a print becomes a PDF file.
    virtual bool HasPrinter() const;
    // The default printer's queue name; empty when there is none.
    virtual std::string DefaultPrinter() const;
    // The status bar's progress bar of long work; null where a view stands alone.
    virtual fw::qt::ProgressBar* Progress() { return nullptr; }
};
