/*
 * Answers printer queries through Qt's default printer name, so an empty name means no printer.
 * Starts the standalone host on an A4 page with 15 mm margins, its orientation set by code.
 */
#include "views/StandaloneViewHost.h"

#include <QPageSize>
#include <QPrinterInfo>

bool CViewHost::HasPrinter() const {
    return !DefaultPrinter().empty();
}

std::string CViewHost::DefaultPrinter() const {
    return QPrinterInfo::defaultPrinterName().toStdString();
}

CStandaloneViewHost::CStandaloneViewHost()
    : m_pageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                   QPageLayout::Millimeter) {}

void CStandaloneViewHost::SetPaperOrientation(int orientation) {
    // Codes other than 1 (portrait) and 2 (landscape) leave both the stored code and the page
    // layout unchanged.
    if (orientation < 1 || orientation > 2)
        return;
    m_orientation = orientation;
    m_pageLayout.setOrientation(orientation == 1 ? QPageLayout::Portrait : QPageLayout::Landscape);
}
