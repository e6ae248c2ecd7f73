/*
 * Builds the notifications page: a destination field, a test button and a label telling how
 * notices to that destination are delivered. The label follows every change of the field through
 * COptionsRules::DeliveryText. OnTest sends the test message through m_sender without waiting; the
 * callback re-enables the button and shows COptionsRules::TestOutcome in a message box.
 */
#include "app/ui/PpNotifications.h"

#include "app/OptionsRules.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CPpNotifications::CPpNotifications(QWidget* parent) : QWidget(parent) {
    auto* group = new QGroupBox("Data Collection Notifications");
    auto* text =
        new QLabel("Orvane can send notification messages (upon completion of data collection) by e-mail to "
                   "the address in the \"Destination\" field below. Leave it empty, or enter \"local\", to "
                   "have the messages shown on this computer's desktop instead.");
    text->setWordWrap(true);
    m_destination = new QLineEdit;
    m_destination->setObjectName("destination");
    auto* test = new QPushButton("Send Test Message...");
    test->setObjectName("testButton");
    m_test = test;
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Destination:"));
    row->addWidget(m_destination, 1);
    row->addWidget(test);
    m_delivery = new QLabel;
    m_delivery->setObjectName("delivery");
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(text);
    inner->addLayout(row);
    inner->addWidget(m_delivery);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addStretch();
    connect(test, &QPushButton::clicked, this, [this] { OnTest(); });
    // textChanged fires for edits and for setText alike, so Show also refreshes the label.
    connect(m_destination, &QLineEdit::textChanged, this,
            [this] { m_delivery->setText(fw::qt::ToQString(COptionsRules::DeliveryText(Destination()))); });
    // Until Show runs the field is empty, and the label already matches it.
    m_delivery->setText(fw::qt::ToQString(COptionsRules::DeliveryText({})));
}

void CPpNotifications::Show(const std::string& destination) {
    m_destination->setText(fw::qt::ToQString(destination));
}

std::string CPpNotifications::Destination() const {
    return fw::qt::FromQString(m_destination->text());
}

void CPpNotifications::OnTest() {
    QApplication::beep();
    // The page stays usable while the mail program works; the outcome comes when it has ended.
    m_test->setEnabled(false);
    // Copied so the outcome names the address tested even if the field changes before the callback
    // runs.
    const std::string destination = Destination();
    m_sender.Send(destination, COptionsRules::kTestMessage,
                  [this, destination](const fw::Notifier::Result& result) {
                      m_test->setEnabled(true);
                      const COptionsRules::Outcome outcome =
                          COptionsRules::TestOutcome(destination, result.sent, result.error);
                      // Failures get the stop icon, sent messages the information icon.
                      fw::MessageBox(outcome.text, outcome.sent ? fw::MB_ICONINFORMATION : fw::MB_ICONSTOP);
                  });
}
