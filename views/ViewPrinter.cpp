/*
 * Prints a view by having a caller-supplied Render draw it into an in-memory PDF at the printer's
 * resolution and page layout. The PDF then goes to the host's default printer through the print
 * spooler, to the file named in the print dialog, or, when there is no printer, to a new numbered
 * file in a Prints folder. MakePrinter builds the QPrinter that each path starts from. PrintPages
 * fixes the order of dialog, render and dispatch. Print and Preview are the entry points, and
 * Preview rewires the preview's own Print button to PrintPages. Every failure is reported through
 * Fail in a message box.
 */
#include "views/ViewPrinter.h"

#include "app/AppData.h"
#include "framework/core/FileIO.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/PrintSpooler.h"
#include "framework/core/Prompt.h"
#include "framework/qt/BusyCursor.h"
#include "framework/qt/BusyWork.h"
#include "framework/qt/QtText.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

CViewPrinter::CViewPrinter(CViewHost& host, const std::string& document, const QString& view,
                           std::string what)
    : m_host(host), m_name(JobName(document, view)), m_what(std::move(what)) {}

QString CViewPrinter::JobName(const std::string& document, const QString& view) {
    // Slashes become dashes, and an empty, "." or ".." title becomes "Untitled", before " - " and
    // the view name are appended.
    QString title = fw::qt::ToQPath(document).trimmed();
    title.replace('/', '-');
    if (title.isEmpty() || title == "." || title == "..")
        title = "Untitled";
    return title + " - " + view;
}

std::string CViewPrinter::PrintsFolder() const {
    // With no default file path in the settings, the program's data folder is used.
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

void CViewPrinter::Fail(const std::string& cause) const {
    // The cause is appended right after "printed ", so it carries its own wording and final
    // punctuation.
    fw::MessageBox("The " + m_what + " could not be printed " + cause, fw::MB_ICONSTOP);
}

std::unique_ptr<QPrinter> CViewPrinter::MakePrinter(std::optional<QPageLayout::Orientation> orientation,
                                                    const QPageLayout* layout) const {
    // A queue the print system does not describe (or none) gets a printer of no queue, never
    // another default one: the job goes to the host's printer by its name. Screen resolution keeps
    // the views' geometry, pens and fonts at their screen size.
    const QPrinterInfo queue =
        m_host.HasPrinter() ? QPrinterInfo::printerInfo(QString::fromStdString(m_host.DefaultPrinter()))
                            : QPrinterInfo();
    std::unique_ptr<QPrinter> printer;
    if (!queue.isNull()) {
        // This is the known queue at screen resolution, in its native output format.
        printer = std::make_unique<QPrinter>(queue, QPrinter::ScreenResolution);
    } else {
        // With no queue, output is PDF. No file name is set here, so PrintPages decides where the
        // bytes go.
        printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
    }
    // A layout passed in, as the preview does, takes precedence over the host's page layout, and
    // an explicit orientation overrides both.
    printer->setPageLayout(layout ? *layout : m_host.PageLayout());
    if (orientation)
        printer->setPageOrientation(*orientation);
    printer->setDocName(m_name);
    return printer;
}

QByteArray CViewPrinter::RenderPdf(const Render& render, const QPrinter& printer) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(m_name);
        writer.setCreator(QCoreApplication::applicationName());
        const fw::qt::BusyWork busy(m_host.Progress());
        drawn = render(writer);
    }
    // A render that returns false yields an empty array, which PrintPages reports as a failure.
    return drawn ? buffer.data() : QByteArray();
}

bool CViewPrinter::WriteToPrintsFolder(const QByteArray& pdf, std::string& path) const {
    const std::string folder = PrintsFolder();
    if (!fw::Paths::MakeFolders(folder)) {
        Fail("into the folder \"" + fw::Paths::ToLatin1(folder) + "\": it could not be made.");
        return false;
    }
    // The file is made new, under a name nobody has taken, and written through this very
    // descriptor: a link planted in the folder is never followed.
    std::string error;
    // CreateNewFile receives numbered candidate names from PdfName and fills path with the file it
    // made.
    const int fd = fw::CreateNewFile([&](int n) { return PdfName(folder, n); }, path, &error);
    if (fd < 0 || !fw::FinishCreatedFile(fd, path, pdf.constData(), size_t(pdf.size()), &error)) {
        Fail("to \"" + fw::Paths::ToLatin1(path) + "\": " + error);
        // The path is cleared so that Print returns an empty string on failure.
        path.clear();
        return false;
    }
    return true;
}

bool CViewPrinter::WriteToFile(const QByteArray& pdf, const std::string& path) const {
    std::string error;
    // This is used for a file the user chose in the dialog. The named path is written atomically
    // rather than created new.
    if (!fw::WriteFileAtomic(path, pdf.constData(), size_t(pdf.size()), &error)) {
        Fail("to \"" + fw::Paths::ToLatin1(path) + "\": " + error);
        return false;
    }
    return true;
}

bool CViewPrinter::Submit(const QByteArray& pdf, const QPrinter& printer) const {
    fw::PrintSpooler::Job job;
    job.printer =
        printer.printerName().isEmpty() ? m_host.DefaultPrinter() : printer.printerName().toStdString();
    job.title = m_name.toStdString();
    job.copies = printer.copyCount();
    job.collate = printer.collateCopies();
    // Simplex leaves sides unset.
    if (printer.duplex() == QPrinter::DuplexLongSide)
        job.sides = "two-sided-long-edge";
    else if (printer.duplex() == QPrinter::DuplexShortSide)
        job.sides = "two-sided-short-edge";
    job.monochrome = printer.colorMode() == QPrinter::GrayScale;
    // A page range is passed only when the dialog set one with a positive first page. For example,
    // pages 2 to 5 become "2-5".
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0)
        job.pages = std::to_string(printer.fromPage()) + "-" + std::to_string(printer.toPage());
    std::string refused;
    {
        // The windows paint while the spooler takes the job, for up to its minute.
        const fw::qt::BusyCursor busy;
        refused = fw::PrintSpooler::Submit(job, pdf.toStdString());
    }
    if (!refused.empty()) {
        // A period is added unless the spooler's text already ends with one.
        Fail("on \"" + job.printer + "\": " + refused + (refused.back() == '.' ? "" : "."));
        return false;
    }
    return true;
}

bool CViewPrinter::PrintPages(const Render& render, bool withDialog, QWidget* parent, QPrinter& printer,
                              std::string& pdfPath) {
    const bool toPrinter = m_host.HasPrinter();
    // A printer the print system describes offers its choices; a file has none.
    if (withDialog && toPrinter && printer.outputFormat() == QPrinter::NativeFormat) {
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    const QByteArray pdf = RenderPdf(render, printer);
    if (pdf.isEmpty()) {
        Fail("the printer or the file did not accept the page.");
        return false;
    }
    // With a printer present, the dialog's print-to-file choice writes to its file. Everything
    // else goes to the spooler.
    if (toPrinter) {
        // The dialog's "Print to file" names the file itself.
        if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
            return WriteToFile(pdf, fw::qt::FromQPath(printer.outputFileName()));
        return Submit(pdf, printer);
    }
    // With no printer, the PDF lands in the Prints folder and the status bar names the file.
    if (!WriteToPrintsFolder(pdf, pdfPath))
        return false;
    m_host.SetStatusText("The " + m_what + " was printed to " + fw::Paths::ToLatin1(pdfPath));
    return true;
}

std::string CViewPrinter::Print(const Render& render, bool withDialog, QWidget* parent,
                                std::optional<QPageLayout::Orientation> orientation) {
    std::unique_ptr<QPrinter> printer = MakePrinter(orientation);
    std::string pdfPath;
    // The boolean result is not used, so the path returned is non-empty only after a successful
    // write to the Prints folder.
    PrintPages(render, withDialog, parent, *printer, pdfPath);
    return pdfPath;
}

void CViewPrinter::Preview(const Render& render, QWidget* parent,
                           std::optional<QPageLayout::Orientation> orientation) {
    std::unique_ptr<QPrinter> printer = MakePrinter(orientation);
    QPrintPreviewDialog dialog(printer.get(), parent);
    // The preview repaints by calling render on the dialog's printer, and render's result is
    // discarded.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&render](QPrinter* p) { render(*p); });
    // The preview's own Print would hand the pages to the printer unchecked: it prints as the
    // view's Print does, and the preview closes once the pages went out.
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* action : dialog.findChildren<QAction*>()) {
        if (action->text() != printText)
            continue;
        // Every existing connection of the action's triggered signal is dropped, so the dialog's
        // own printing never runs.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        QObject::connect(action, &QAction::triggered, &dialog, [&] {
            // The layout currently shown, which may have been changed in the preview, seeds a
            // fresh printer. Orientation comes from that layout.
            const QPageLayout shown = printer->pageLayout();
            std::unique_ptr<QPrinter> target = MakePrinter(std::nullopt, &shown);
            std::string pdfPath;
            // The preview closes only when the pages went out. A cancel or failure keeps it open.
            if (PrintPages(render, true, &dialog, *target, pdfPath))
                dialog.accept();
        });
    }
    dialog.exec();
}
