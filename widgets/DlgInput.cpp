#include "widgets/DlgInput.h"

#include "framework/qt/QtText.h"
#include "widgets/DialogUnits.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgInput::CDlgInput(QWidget* parent)
    : QDialog(parent), m_prompt(new QLabel(this)), m_edit(new QLineEdit(this)) {
    setWindowTitle("Input Dialog");
    m_prompt->setObjectName("1361");
    m_edit->setObjectName("1360");
    m_prompt->setWordWrap(true);
    m_prompt->setTextFormat(Qt::PlainText);
    m_prompt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines high, as the prompts are written for.
    m_prompt->setMinimumHeight(2 * fontMetrics().lineSpacing());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    buttons->button(QDialogButtonBox::Cancel)->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(buttons, &QDialogButtonBox::accepted, this, &CDlgInput::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CDlgInput::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_prompt);
    layout->addWidget(m_edit);
    layout->addStretch();
    layout->addWidget(buttons);
    // The width of the dialog the prompts are written for; the height is what the controls need,
    // so no empty band opens above the buttons.
    setMinimumWidth(DialogUnitsToPixels(fontMetrics(), 285, 95).width());
}

CDlgInput::~CDlgInput() = default;

void CDlgInput::setVisible(bool visible) {
    if (visible && !isVisible()) {
        m_prompt->setText(ToQString(m_strPrompt));
        m_edit->setText(ToQString(m_strValue));
        m_edit->selectAll();
        m_edit->setFocus();
    }
    QDialog::setVisible(visible);
}

void CDlgInput::accept() {
    m_strValue = FromQString(m_edit->text());
    QDialog::accept();
}
