#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/LowEnglish.h"
#include "views/ReportSheet.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QPageLayout>

#include <optional>

class COrvaneDoc;
class CViewHost;
class QPainter;
class QPagedPaintDevice;

// The calibration report: a sheet of paper with the header (logo, title, dates, calibrator,
// serial number, template) and one block per axis record with its set-up and statistics. The
// sheet grows when the blocks need more than one letter page, and printing continues on further
// pages. The scroll position is kept in the document.
class COrvaneView : public QAbstractScrollArea, public CDocumentView, public fw::qt::FrameClient {
public:
    // Print without the print dialog, as the framework's own command.
    static constexpr unsigned kFilePrintDirect = 57608;

    COrvaneView(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    // The sheet on screen in report units: the letter page, or taller.
    int PageWidth() const;
    int PageHeight() const;
    // Prints every page without a dialog, in that orientation or the page layout's; the PDF file
    // without a printer.
    std::string PrintDirect(std::optional<QPageLayout::Orientation> orientation = std::nullopt);
    void PrintPreview();

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

    // Draws the report on the printer's pages; false when the printer took no page.
    bool RenderPages(QPagedPaintDevice& printer);

protected:
    // The drawing steps: left, right and top of the drawing area in report units.
    struct Area {
        double left = 0;
        double right = 0;
        double top = 0;
    };
    virtual void DrawBody(QPainter& painter, const CLowEnglish& map, const Area& area, int page,
                          int pageHeight);
    virtual void DrawFooter(QPainter& painter, const CLowEnglish& map, const Area& area);
    virtual void DrawHeader(QPainter& painter, const CLowEnglish& map, const Area& area);
    void DrawAxisInfo(QPainter& painter, const CLowEnglish& map, const CReportSheet::Block& block, double px,
                      double py, double width);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void UpdateScrollBars();
    // A font whose height is given in report units, at the device's resolution.
    QFont UnitFont(const QFont& base, int heightUnits, const CLowEnglish& map) const;
    // Text with its top-left corner at a point in report units; the tab moves to tabX (units).
    void Text(QPainter& painter, const CLowEnglish& map, double x, double y, const std::string& text,
              double tabX = -1.0);
    // Centred on x; with a width (units) it is set smaller where it would not fit that width.
    void CentredText(QPainter& painter, const CLowEnglish& map, double x, double y, const std::string& text,
                     double width = 0.0);
    double TextHeightUnits(QPainter& painter, const CLowEnglish& map) const;

    COrvaneDoc& m_document;
    CViewHost& m_host;
    QFont m_titleFont;
    QFont m_dateFont;
    QFont m_tableHeaderFont;
    QFont m_textFont;
    QFont m_axisNameFont;
    bool m_restored = false;
};
