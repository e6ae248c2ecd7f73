#include "views/ViewPrinter.h"

#include "app/AppData.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/qt/BusyWork.h"
#include "framework/qt/QtText.h"
#include "views/ViewHost.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <unistd.h>

CViewPrinter::CViewPrinter(CViewHost& host, const std::string& document, const QString& view,
                           std::string what)
    : m_host(host), m_name(JobName(document, view)), m_what(std::move(what)) {}

QString CViewPrinter::JobName(const std::string& document, const QString& view) {
    QString title = fw::qt::ToQPath(document).trimmed();
    title.replace('/', '-');
    if (title.isEmpty() || title == "." || title == "..")
        title = "Untitled";
    return title + " - " + view;
}

std::string CViewPrinter::PrintsFolder() const {
    std::string folder = m_host.AppData().GetDefFilePath();
    if (folder.empty())
        folder = fw::Paths::DataFolder();
    return fw::Paths::Join(folder, "Prints");
}

std::string CViewPrinter::PdfName(const std::string& folder, int n) const {
    // A second print of the same view keeps the first file.
    const QString name = n <= 1 ? m_name + ".pdf" : QString("%1 (%2).pdf").arg(m_name).arg(n);
    return fw::Paths::Join(folder, fw::qt::FromQPath(name));
}

std::unique_ptr<QPrinter> CViewPrinter::MakePrinter(std::string& pdf, int& pdfFd,
                                                    std::optional<QPageLayout::Orientation> orientation) {
    // Screen resolution keeps the views' geometry, pens and fonts at their screen size.
    std::unique_ptr<QPrinter> printer;
    if (m_host.HasPrinter()) {
        printer = std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::ScreenResolution);
    } else {
        const std::string folder = PrintsFolder();
        if (!fw::Paths::MakeFolders(folder)) {
            fw::MessageBox("The " + m_what + " could not be printed: the folder \"" +
                               fw::Paths::ToLatin1(folder) + "\" could not be made.",
                           fw::MB_ICONSTOP);
            return nullptr;
        }
        // The file is made here, new and under a name nobody has taken, and the printer writes
        // through this very descriptor: a link planted in the folder is never followed.
        std::string error;
        pdfFd = fw::CreateNewFile([&](int n) { return PdfName(folder, n); }, pdf, &error);
        if (pdfFd < 0) {
            fw::MessageBox("The " + m_what + " could not be printed to \"" + fw::Paths::ToLatin1(pdf) +
                               "\": " + error,
                           fw::MB_ICONSTOP);
            pdf.clear();
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString("/proc/self/fd/%1").arg(pdfFd));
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
    int pdfFd = -1;
    std::unique_ptr<QPrinter> printer = MakePrinter(pdf, pdfFd, orientation);
    if (!printer)
        return {};
    if (withDialog && pdf.empty()) {
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return {};
    }
    bool printed = false;
    {
        const fw::qt::BusyWork busy(m_host.Progress());
        printed = render(*printer);
    }
    printer.reset();
    if (pdfFd >= 0)
        close(pdfFd);
    if (!printed) {
        // The empty file made for this print goes again.
        if (!pdf.empty())
            unlink(pdf.c_str());
        fw::MessageBox("The " + m_what +
                           " could not be printed: the printer or the file did not accept the page.",
                       fw::MB_ICONSTOP);
        return {};
    }
    if (!pdf.empty())
        m_host.SetStatusText("The " + m_what + " was printed to " + fw::Paths::ToLatin1(pdf));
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
