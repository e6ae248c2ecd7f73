#include "widgets/DlgMessage.h"

#include "framework/qt/QtText.h"
#include "widgets/DialogUnits.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

CDlgMessage::CDlgMessage(const std::string& text, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_strMessage(text), m_label(new QLabel) {
    m_label->setObjectName("1222");
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setTextFormat(Qt::PlainText);
    // Without a caption the window needs an edge of its own to stand out from what lies below.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(16, 8, 16, 8);
    inner->addWidget(m_label);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    setMinimumSize(DialogUnitsToPixels(fontMetrics(), 194, 46));
    Refresh();
    show();
    // The caller's long work starts right after this and blocks the event loop: get the window on
    // the screen first.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

CDlgMessage::~CDlgMessage() = default;

void CDlgMessage::Refresh() {
    m_label->setText(fw::qt::ToQString(m_strMessage));
    adjustSize();
    if (isVisible())
        repaint();
}
