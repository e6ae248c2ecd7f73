#pragma once

#include "app/OptionsRules.h"

#include <QWidget>

class QLineEdit;
class QRadioButton;

// The "File Settings" page of the Options sheet: the data, log and template folders and the 6-D
// laser's configuration file, each with its Browse button, and the comp-file type.
class CPpFileLocations : public QWidget {
public:
    explicit CPpFileLocations(QWidget* parent = nullptr);
    void Show(const COptionsRules::Values& values);
    void Take(COptionsRules::Values& values) const;

private:
    void BrowseFolder(QLineEdit* field, const QString& title);
    void BrowseConfigFile();

    QLineEdit* m_dataFolder;
    QLineEdit* m_logFolder;
    QLineEdit* m_templateFolder;
    QLineEdit* m_configFile;
    QRadioButton* m_cmp;
    QRadioButton* m_dat;
};
