#pragma once

#include "app/OptionsRules.h"

#include <QDialog>

class CAppData;
class CPpFileLocations;
class CPpNotifications;
class QPushButton;

// The Options sheet of the Tools menu: file settings and notifications. OK copies the pages back
// into the settings; Apply only tells the main window to lay out its graph tree again.
class CPsOptions : public QDialog {
public:
    CPsOptions(CAppData& app, QWidget* parent = nullptr);
    void OnApply();

private:
    void OnOk();

    CAppData& m_app;
    CPpFileLocations* m_files;
    CPpNotifications* m_notifications;
    QPushButton* m_apply;
};
