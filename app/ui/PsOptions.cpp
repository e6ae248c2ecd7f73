/*
 * Builds the Options dialog from a file-settings page and a notifications page in tabs, with OK,
 * Cancel and Apply. At construction both pages are filled from the values COptionsRules::Load
 * returns. OK loads the stored values again, overwrites them with what the pages hold, stores them
 * and closes. Cancel closes without storing anything. Apply sends the message from
 * COptionsRules::ApplyMessage to the main window and then stays disabled until the next edit.
 */
#include "app/ui/PsOptions.h"

#include "app/AppData.h"
#include "app/ui/PpFileLocations.h"
#include "app/ui/PpNotifications.h"
#include "framework/core/AppContext.h"
#include "framework/core/MessageSink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CPsOptions::CPsOptions(CAppData& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setWindowTitle("Orvane Options");
    m_files = new CPpFileLocations;
    m_notifications = new CPpNotifications;
    auto* tabs = new QTabWidget;
    tabs->addTab(m_files, "File Settings");
    tabs->addTab(m_notifications, "Notifications");
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    // Fixed object names let each button be found with findChild by name.
    buttons->button(QDialogButtonBox::Ok)->setObjectName("okButton");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("cancelButton");
    buttons->button(QDialogButtonBox::Apply)->setObjectName("applyButton");
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this, [this] { OnApply(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);

    const COptionsRules::Values values = COptionsRules::Load(app);
    m_files->Show(values);
    m_notifications->Show(values.destination);

    // Apply has something to do only once the operator has changed a setting.
    m_apply = buttons->button(QDialogButtonBox::Apply);
    // Apply is disabled here, and the change signals are connected only below, so the text set by
    // Show above does not enable it.
    m_apply->setEnabled(false);
    const auto changed = [this] { m_apply->setEnabled(true); };
    // Every line edit, checkable button and combo box on either page is found by findChildren, so
    // a new control of these kinds is tracked without further code; plain push buttons, such as a
    // test button, are skipped.
    for (QLineEdit* edit : tabs->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textChanged, this, changed);
    for (QAbstractButton* button : tabs->findChildren<QAbstractButton*>())
        if (button->isCheckable())
            connect(button, &QAbstractButton::toggled, this, changed);
    for (QComboBox* combo : tabs->findChildren<QComboBox*>())
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, changed);
}

void CPsOptions::OnOk() {
    // Starting from freshly loaded values keeps any setting neither page shows at its stored
    // value.
    COptionsRules::Values values = COptionsRules::Load(m_app);
    m_files->Take(values);
    values.destination = m_notifications->Destination();
    COptionsRules::Store(values, m_app);
    accept();
}

void CPsOptions::OnApply() {
    // With no main window in the context nothing is sent, but Apply is still disabled.
    if (fw::MessageSink* frame = fw::Context().mainWindow)
        frame->Send(COptionsRules::ApplyMessage(m_app));
    m_apply->setEnabled(false);
}
