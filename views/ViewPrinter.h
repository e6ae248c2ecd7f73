#pragma once

#include <QByteArray>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CViewHost;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

// How the table, the graph and the report reach paper: the default printer, or, on a system without
// one, a PDF file in the data folder's "Prints" folder that the status bar names; the preview window;
// and the print dialog where the command asks for it. The pages are drawn into a PDF in memory
// first: a printer gets it as a job of the print spooler, which says when it refuses one, and a file
// is written whole or not at all.
class CViewPrinter {
public:
    // Draws every page on the device; false when the device took no page.
    using Render = std::function<bool(QPagedPaintDevice& device)>;

    // document: the document's title; view: the view as the operator knows it ("Report"). Together
    // they name the print job and the PDF file ("Bridge 400 - Report.pdf").
    CViewPrinter(CViewHost& host, const std::string& document, const QString& view, std::string what);

    // "<document> - <view>", with what may not stand in a file name replaced; an untitled
    // document is "Untitled".
    static QString JobName(const std::string& document, const QString& view);

    // Prints with the application's page layout, in the orientation given (else the layout's);
    // with a printer the print dialog comes first when asked for. The PDF file's path when there
    // is no printer, else empty. A print that fails is told with its cause and leaves no file.
    std::string Print(const Render& render, bool withDialog, QWidget* parent,
                      std::optional<QPageLayout::Orientation> orientation = std::nullopt);
    // The preview's Print prints as Print does, under the same job name.
    void Preview(const Render& render, QWidget* parent,
                 std::optional<QPageLayout::Orientation> orientation = std::nullopt);

private:
    std::string PrintsFolder() const;
    // The n-th name a print of now may take (n = 1 the plain one).
    std::string PdfName(const std::string& folder, int n) const;
    // layout: the page as the preview set it, else the application's.
    std::unique_ptr<QPrinter> MakePrinter(std::optional<QPageLayout::Orientation> orientation,
                                          const QPageLayout* layout = nullptr) const;
    // Print's work; false when the print did not go out (told) or was cancelled.
    bool PrintPages(const Render& render, bool withDialog, QWidget* parent, QPrinter& printer,
                    std::string& pdfPath);
    // The pages as a PDF in the printer's layout and resolution; empty when no page was drawn.
    QByteArray RenderPdf(const Render& render, const QPrinter& printer) const;
    // Each false after telling the operator why.
    bool WriteToPrintsFolder(const QByteArray& pdf, std::string& path) const;
    bool WriteToFile(const QByteArray& pdf, const std::string& path) const;
    bool Submit(const QByteArray& pdf, const QPrinter& printer) const;
    void Fail(const std::string& cause) const;

    CViewHost& m_host;
    QString m_name;
    std::string m_what;
};
