#pragma once

#include <QPageLayout>
#include <QPrinter>

// The printer a print window of the pictures is made on, set to a page layout; a base that comes
// before the window, so it outlives it.
struct PrinterHolder {
    PrinterHolder() = default;
    explicit PrinterHolder(const QPageLayout& layout) { m_printer.setPageLayout(layout); }
    QPrinter m_printer{QPrinter::ScreenResolution};
};
