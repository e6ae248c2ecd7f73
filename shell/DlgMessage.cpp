#include "shell/DlgMessage.h"

#include "framework/qt/QtText.h"
#include "shell/DialogUnits.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

CDlgMessage::CDlgMessage(const std::string& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_strMessage(text), m_label(new QLabel(this)) {
    setObjectName("CDlgMessage");
    m_label->setObjectName("1222");
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFrameShape(QFrame::NoFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    // Without a caption the window needs an edge of its own to stand out from what lies below.
    setStyleSheet("CDlgMessage { border: 1px solid palette(dark); }");
    setMinimumSize(DialogUnitsToPixels(fontMetrics(), 194, 46));
    Refresh();
    show();
    Refresh();
}

CDlgMessage::~CDlgMessage() = default;

void CDlgMessage::Refresh() {
    m_label->setText(fw::qt::ToQString(m_strMessage));
    adjustSize();
    if (isVisible()) {
        repaint();
        // Callers block the event loop while the window is up: let it paint now.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}
