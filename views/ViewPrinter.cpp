#include "views/ViewPrinter.h"

#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"
#include "shell/AppData.h"
#include "views/ViewHost.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

using fw::qt::FromQString;
using fw::qt::ToQString;

CViewPrinter::CViewPrinter(CViewHost& host, const std::string& document, const QString& view,
                           std::string what)
    : m_host(host), m_name(JobName(document, view)), m_what(std::move(what)) {}

QString CViewPrinter::JobName(const std::string& document, const QString& view) {
    QString title = ToQString(document).trimmed();
    title.replace('/', '-');
    if (title.isEmpty() || title == "." || title == "..")
        title = "Untitled";
    return title + " - " + view;
}

std::string CViewPrinter::PdfPath() const {
    std::string folder = m_host.AppData().GetDefFilePath();
    if (folder.empty())
        folder = fw::Paths::DataFolder();
    const QDir prints(ToQString(folder + "/Prints"));
    QString name = m_name + ".pdf";
    // A second print of the same view keeps the first file.
    for (int n = 2; QFileInfo::exists(prints.filePath(name)); ++n)
        name = QString("%1 (%2).pdf").arg(m_name).arg(n);
    return FromQString(prints.filePath(name));
}

std::unique_ptr<QPrinter> CViewPrinter::MakePrinter(std::string& pdf,
                                                    std::optional<QPageLayout::Orientation> orientation) {
    // Screen resolution keeps the views' geometry, pens and fonts at their screen size.
    std::unique_ptr<QPrinter> printer;
    if (m_host.HasPrinter()) {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::ScreenResolution);
    } else {
        pdf = PdfPath();
        const QString folder = QFileInfo(ToQString(pdf)).absolutePath();
        if (!QDir().mkpath(folder)) {
            fw::MessageBox("The " + m_what + " could not be printed: the folder \"" + FromQString(folder) +
                               "\" could not be made.",
                           fw::MB_ICONSTOP);
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ToQString(pdf));
    }
    printer->setPageLayout(m_host.PageLayout());
    if (orientation)
        printer->setPageOrientation(*orientation);
    printer->setDocName(m_name);
    return printer;
}

std::string CViewPrinter::Print(const Render& render, bool withDialog, QWidget* parent,
                                std::optional<QPageLayout::Orientation> orientation) {
    std::string pdf;
    std::unique_ptr<QPrinter> printer = MakePrinter(pdf, orientation);
    if (!printer)
        return {};
    if (withDialog && pdf.empty()) {
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return {};
    }
    if (!render(*printer)) {
        fw::MessageBox("The " + m_what +
                           " could not be printed: the printer or the file did not accept the page.",
                       fw::MB_ICONSTOP);
        return {};
    }
    if (!pdf.empty() && QFileInfo::exists(ToQString(pdf)))
        m_host.SetStatusText("The " + m_what + " was printed to " + pdf);
    return pdf;
}

void CViewPrinter::Preview(const Render& render, QWidget* parent,
                           std::optional<QPageLayout::Orientation> orientation) {
    std::unique_ptr<QPrinter> printer =
        m_host.HasPrinter()
            ? std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::ScreenResolution)
            : std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    printer->setPageLayout(m_host.PageLayout());
    if (orientation)
        printer->setPageOrientation(*orientation);
    QPrintPreviewDialog dialog(printer.get(), parent);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* p) { render(*p); });
    dialog.exec();
}
