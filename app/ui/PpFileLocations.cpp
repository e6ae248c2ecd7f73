/*
 * Builds the File Settings page in Qt: four read-only path fields, each beside a Browse button,
 * and a pair of radio buttons for the comp-file type. Show fills the widgets from
 * COptionsRules::Values and Take reads them back into one; the page itself never touches the
 * settings. Since the fields are read-only, a path changes only through the folder or file dialogs
 * that the buttons open, each writing its choice into the field only when accepted.
 */
#include "app/ui/PpFileLocations.h"

#include "framework/qt/QtText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CPpFileLocations::CPpFileLocations(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout;
    int row = 0;
    // Each field takes two grid rows, its label across both columns and then the field beside its
    // button; row is captured by reference and advanced for both. The click calls onBrowse with
    // the field it belongs to.
    auto addField = [&](const char* label, const char* name, auto onBrowse) {
        auto* field = new QLineEdit;
        field->setObjectName(name);
        field->setReadOnly(true);
        field->setMinimumWidth(460);
        auto* browse = new QPushButton("Browse...");
        browse->setObjectName(QString(name) + "Browse");
        grid->addWidget(new QLabel(label), row++, 0, 1, 2);
        grid->addWidget(field, row, 0);
        grid->addWidget(browse, row++, 1);
        connect(browse, &QPushButton::clicked, this, [this, field, onBrowse] { onBrowse(field); });
        return field;
    };
    m_dataFolder = addField("Default path for file saving location:", "dataFolder", [this](QLineEdit* f) {
        BrowseFolder(f,
                     "Select folder (common folder on the companies network) for storing calibration files "
                     "(*.ovd).");
    });
    m_logFolder = addField("File location of  CMM communication log file (*.log):", "logFolder",
                           [this](QLineEdit* f) { BrowseFolder(f, "Browse for (*.log) file location..."); });
    m_templateFolder = addField(
        "Default path for Calibration Templates (*.cct Files) and Optical Offset Files (*.ofs):",
        "templateFolder", [this](QLineEdit* f) {
            BrowseFolder(f, "Select folder (common folder on the companies network) where calibration "
                            "templates are stored.");
        });
    m_configFile =
        addField("File location of  API 6-D LASER configuration file (*.cnf) and fixture squareness "
                 "correction data file (*.fcd):",
                 "configFile", [this](QLineEdit*) { BrowseConfigFile(); });
    auto* group = new QGroupBox("Default VolComp File Type");
    m_cmp = new QRadioButton("TNK (*.cmp)");
    m_cmp->setObjectName("compTypeCmp");
    m_dat = new QRadioButton("QMX (*.dat)");
    m_dat->setObjectName("compTypeDat");
    // Built with the group as parent, the layout makes both buttons children of the group, where
    // Qt keeps radio buttons of one parent mutually exclusive.
    auto* radios = new QHBoxLayout(group);
    radios->addWidget(m_cmp);
    radios->addWidget(m_dat);
    radios->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(group);
    layout->addStretch();
}

// Any comp-file type other than 1 checks the .cmp button.
void CPpFileLocations::Show(const COptionsRules::Values& v) {
    m_dataFolder->setText(fw::qt::ToQPath(v.dataFolder));
    m_logFolder->setText(fw::qt::ToQPath(v.logFolder));
    m_templateFolder->setText(fw::qt::ToQPath(v.templateFolder));
    m_configFile->setText(fw::qt::ToQPath(v.configFile));
    (v.compFileType == 1 ? m_dat : m_cmp)->setChecked(true);
}

void CPpFileLocations::Take(COptionsRules::Values& v) const {
    v.dataFolder = fw::qt::FromQPath(m_dataFolder->text());
    v.logFolder = fw::qt::FromQPath(m_logFolder->text());
    v.templateFolder = fw::qt::FromQPath(m_templateFolder->text());
    v.configFile = fw::qt::FromQPath(m_configFile->text());
    // With neither button checked, the type reads 0.
    v.compFileType = m_dat->isChecked() ? 1 : 0;
}

void CPpFileLocations::BrowseFolder(QLineEdit* field, const QString& title) {
    QFileDialog dialog(this, title, field->text());
    dialog.setObjectName("folderBrowser");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // A cancelled dialog or an empty selection leaves the field as it was.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        field->setText(dialog.selectedFiles().front());
}

void CPpFileLocations::BrowseConfigFile() {
    // Opens in the folder of the current file and preselects it; ExistingFile refuses a name that
    // does not exist.
    QFileDialog dialog(this, "Browse for configuration file...", QFileInfo(m_configFile->text()).path(),
                       "Configuration Files (*.cnf)");
    dialog.setObjectName("configBrowser");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix("cnf");
    dialog.selectFile(m_configFile->text());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_configFile->setText(dialog.selectedFiles().front());
}
