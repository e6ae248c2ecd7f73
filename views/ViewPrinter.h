#pragma once

#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class CViewHost;
class QPrinter;
class QWidget;

// How the table and the report reach paper: the default printer, or, on a system without one, a
// PDF file in the data folder's "Prints" folder that the status bar names; the preview window;
// and the print dialog where the command asks for it.
class CViewPrinter {
public:
    // Draws every page on the printer; false when the printer took no page.
    using Render = std::function<bool(QPrinter& printer)>;

    // document: the document's title; view: the view as the operator knows it ("Report"). Together
    // they name the print job and the PDF file ("Bridge 400 - Report.pdf").
    CViewPrinter(CViewHost& host, const std::string& document, const QString& view, std::string what);

    // "<document> - <view>", with what may not stand in a file name replaced; an untitled
    // document is "Untitled".
    static QString JobName(const std::string& document, const QString& view);

    // Prints with the application's page layout, in the orientation given (else the layout's);
    // with a printer the print dialog comes first when asked for. The PDF file's path when there
    // is no printer, else empty.
    std::string Print(const Render& render, bool withDialog, QWidget* parent,
                      std::optional<QPageLayout::Orientation> orientation = std::nullopt);
    void Preview(const Render& render, QWidget* parent,
                 std::optional<QPageLayout::Orientation> orientation = std::nullopt);

private:
    std::string PrintsFolder() const;
    // The n-th name a print of now may take (n = 1 the plain one).
    std::string PdfName(const std::string& folder, int n) const;
    // pdfFd: the descriptor of the PDF file made for this print, which the caller closes.
    std::unique_ptr<QPrinter> MakePrinter(std::string& pdf, int& pdfFd,
                                          std::optional<QPageLayout::Orientation> orientation);

    CViewHost& m_host;
    QString m_name;
    std::string m_what;
};
