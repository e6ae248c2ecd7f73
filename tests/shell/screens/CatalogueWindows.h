#pragma once

#include "framework/core/EventLog.h"
#include "framework/core/MemorySettingsStore.h"
#include "screens/AllScreens.h"
#include "screens/DemoDocument.h"
#include "shell/OrvaneApp.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace screens_test {

// Lets a shown window take the events its showing posted (layouts, polish, geometry), a few turns
// of the event loop and no fixed time.
inline void Settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The program as the picture tool runs it, with the demonstration document open.
class CatalogueProgram {
public:
    // Writes the demonstration document under the name into the home folder and opens it.
    bool Start(const std::string& documentName) {
        const std::string demo = QDir::home().filePath(QString::fromStdString(documentName)).toStdString();
        return CDemoDocument::Write(demo) && m_app.InitInstance({demo});
    }
    COrvaneApp& App() { return m_app; }

    // Shows every window of the picture catalogue in turn and hands it to the check; the number of
    // windows shown.
    int ForEachWindow(const std::function<void(const std::string& className, QWidget& window)>& check) {
        int windows = 0;
        for (const ScreenEntry& entry : AllScreens()) {
            std::unique_ptr<QWidget> window(entry.create());
            if (!window) {
                ADD_FAILURE() << entry.className << " was not made";
                continue;
            }
            window->show();
            Settle();
            ++windows;
            check(entry.className, *window);
        }
        return windows;
    }

private:
    fw::MemorySettingsStore m_settings;
    fw::NullEventLog m_eventLog;
    COrvaneApp m_app{m_settings, m_eventLog};
};

} // namespace screens_test
