/*
 * Builds the shared calibration sheet with the information page as page 0, sends the given message
 * to the main window when the sheet is destroyed, and shows the sheet on the page asked for at a
 * size kept between the start size and the screen.
 */
#include "runs/ui/CalWizSheet.h"

#include "framework/core/AppContext.h"
#include "framework/core/MessageSink.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>

CCalWizSheet::CCalWizSheet(const std::string& caption, uint32_t destroyedMessage, COrvaneDoc& doc,
                           CEquipmentMgr* equipment, CPpCalibrationInfo::OpenDocument open, QWidget* parent)
    : CWizardSheet(caption, parent), m_doc(doc), m_equipment(equipment),
      m_destroyedMessage(destroyedMessage) {
    m_info = new CPpCalibrationInfo(doc, equipment, std::move(open));
    AddPage(m_info);
    // The pages bring no help of their own.
    HelpButton()->hide();
}

CCalWizSheet::~CCalWizSheet() {
    if (fw::MessageSink* frame = fw::Context().mainWindow)
        frame->Send(m_destroyedMessage, 0, 0);
}

void CCalWizSheet::Start(int startPage) {
    m_info->OnInitDialog();
    // SetActivePage(1) is tried only when page 1 is asked for; any other number, or a refusal,
    // shows page 0.
    if (startPage != 1 || !SetActivePage(1))
        SetActivePage(0);
    // For example, a hint of 700×600 grows to 760×600, then the primary screen's available area
    // caps it.
    QSize size = sizeHint().expandedTo(QSize(kStartWidth, kStartHeight));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
    show();
    raise();
    activateWindow();
}
