#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/GraphLayout.h"
#include "views/GraphPicture.h"

#include <QColor>
#include <QWidget>

#include <map>
#include <string>

class COrvaneDoc;
class CViewHost;
class QPainter;
class QPagedPaintDevice;

// The widget every 2-D plot of the program is drawn on: it paints the background, grid, ticks,
// titles, frame and zero lines that its layout computes, gives derived plots markers and
// rotated text, and prints itself on one landscape page.
class CGraphView : public QWidget, public CDocumentView, public fw::qt::FrameClient {
public:
    CGraphView(COrvaneDoc& document, CViewHost& host, QWidget* parent = nullptr);

    virtual int SetRange(double xMin, double yMin, double xMax, double yMax);
    virtual void GetRange(double& xMin, double& yMin, double& xMax, double& yMax) const;
    CGraphLayout& Layout() { return m_layout; }
    const CGraphLayout& Layout() const { return m_layout; }

    // Paints the whole graph into a drawing rectangle of a device with that resolution; the
    // screen, the printer and the benchmarks all come through here.
    void Render(QPainter& painter, const QRect& drawing, int dpiX, int dpiY);

    // One page, landscape, to the default printer without asking, or into a PDF file in the data
    // folder's "Prints" folder when there is no printer; the file's path, empty when printed.
    std::string PrintDirect();
    void PrintPreview();

    void OnUpdate(CDocumentView* sender, int hint) override;
    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

protected:
    // The base drawing: layout, then axes. A derived plot sets its range and texts first and
    // draws its data after.
    virtual void OnDraw(QPainter& painter);
    // The view's name in the name of its prints.
    virtual QString PrintedName() const { return "Graph"; }
    void RecalcRects(QPainter& painter);
    void DrawAxes(QPainter& painter);
    // What the axes are drawn from on this painter, after RecalcRects.
    CGraphPicture::Key PictureKey(const QPainter& painter) const;
    void DrawMarker(QPainter& painter, GraphPoint at, int marker, QColor colour, int width);
    void DrawString(QPainter& painter, int x, int y, double angle, int hAlign, int vAlign,
                    const std::string& text);
    void DrawLegend(QPainter& painter, QColor colour, int index, const std::string& text);
    // The font of a role at a weight for the device being drawn.
    QFont Font(GraphFont role, int weight) const;
    GraphSize Extent(QPainter& painter, const std::string& text) const;
    int DpiX() const { return m_dpiX; }
    int DpiY() const { return m_dpiY; }
    QColor BackgroundColour() const;

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

    COrvaneDoc& m_document;
    CViewHost& m_host;

private:
    bool RenderPage(QPagedPaintDevice& printer);
    // The axes as the layout says, on the painter.
    void DrawAxesOn(QPainter& painter);

    // A text's extent in a font on a kind of device, as the layout measures it before every paint.
    struct Measured {
        int device = 0;
        int dpiX = 0;
        int dpiY = 0;
        int pixels = 0;
        int weight = 0;
        std::string face;
        std::string text;
        auto operator<=>(const Measured&) const = default;
    };
    static constexpr size_t kMeasuredKept = 256; // tick labels change with every range

    CGraphLayout m_layout;
    CGraphPicture m_picture;
    std::map<Measured, GraphSize> m_measured;
    QRect m_drawing;
    int m_dpiX = 96;
    int m_dpiY = 96;
};
