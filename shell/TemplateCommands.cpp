#include "shell/TemplateCommands.h"

#include "framework/core/AppContext.h"
#include "framework/qt/QtText.h"
#include "shell/AppData.h"
#include "shell/CommandIds.h"
#include "shell/TemplateConverter.h"

#include <QFileDialog>

bool CTemplateCommands::OnUpdateCommand(fw::qt::CommandUi& ui) {
    switch (ui.Id()) {
    case cmd::kTemplateConvertV1:
        ui.Enable();
        return true;
    case cmd::kTemplateCreate:
    case cmd::kTemplateEdit:
    case cmd::kTemplateCompare:
    case cmd::kFixtureFileCreate:
    case cmd::kFixtureFileEdit:
        // Their editors are not part of the program yet.
        ui.Enable(false);
        return true;
    default:
        return false;
    }
}

bool CTemplateCommands::OnCommand(unsigned id) {
    if (id != cmd::kTemplateConvertV1)
        return false;
    OnConvertFromV1();
    return true;
}

void CTemplateCommands::OnConvertFromV1() {
    const CAppData* app = fw::Context().appData;
    QFileDialog dialog(m_owner, "Browse for calibration template file...",
                       app ? fw::qt::ToQString(app->GetDefTemplatePath()) : QString(),
                       "CMM Calibration Templates (*.cct)");
    dialog.setObjectName("convertV1Dialog");
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix("cct");
    dialog.setLabelText(QFileDialog::Accept, "Convert");
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<std::string> paths;
    for (const QString& file : dialog.selectedFiles())
        paths.push_back(fw::qt::FromQString(file));
    CTemplateConverter::Convert(paths);
}
