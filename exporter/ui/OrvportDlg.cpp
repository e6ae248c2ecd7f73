#include "exporter/ui/OrvportDlg.h"

#include "exporter/ui/OrvportMessageBox.h"
#include "framework/qt/FileIcon.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's size in dialog units (a quarter of the mean character width, an eighth of the
// character height).
constexpr int kWidthUnits = 197;
constexpr int kHeightUnits = 70;

} // namespace

COrvportDlg::COrvportDlg(QWidget* parent)
    : QDialog(parent, COrvportMessageBox::WindowFlags()), m_text(new QLabel(kText, this)),
      m_ok(new QPushButton("OK", this)) {
    setObjectName("COrvportDlg");
    // Under a window manager a window without frame cannot be moved and says nothing of whose it is.
    setWindowTitle(COrvportMessageBox::kTitle);
    setWindowIcon(fw::qt::FileIcon(":/orvane.svg"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addLayout(buttons);

    const QFontMetrics metrics(font());
    setFixedSize(kWidthUnits * metrics.averageCharWidth() / 4, kHeightUnits * metrics.height() / 8);
}

bool COrvportDlg::Confirm() {
    COrvportDlg dialog;
    return dialog.exec() == QDialog::Accepted;
}
