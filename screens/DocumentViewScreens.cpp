/*
 * Catalogue entries for the error-map graph, the table and the report. Each entry is a window that
 * owns a fresh demonstration document, a standalone view host and the view. DemoViewWindow gives
 * the document its general information and a calibration date, then runs an optional prepare step.
 * Next the Make function builds the view, and a view that is a CDocumentView gets one OnUpdate.
 * ReportPreview holds the same three parts for the print preview and renders the report view's
 * pages whenever the dialog asks to paint.
 */
#include "screens/DocumentViewScreens.h"

#include "document/OrvaneDoc.h"
#include "screens/DemoDocument.h"
#include "screens/PrinterHolder.h"
#include "views/OrvaneView.h"
#include "views/OrvaneViewGraphErrorMap.h"
#include "views/OrvaneViewTable.h"
#include "views/StandaloneViewHost.h"

#include <QHBoxLayout>
#include <QPrintPreviewDialog>

#include <functional>
#include <memory>

namespace {

// One of the views together with the document and host it shows, owned by one window.
class DemoViewWindow : public QWidget {
public:
    using Make = std::function<QWidget*(COrvaneDoc&, CViewHost&, QWidget*)>;
    using Prepare = std::function<void(COrvaneDoc&)>;

    DemoViewWindow(const char* name, const Make& make, const Prepare& prepare, QSize size)
        : m_document(CDemoDocument::Make()) {
        setObjectName(name);
        // Set on the host before any view is built on it.
        m_host.AppData().SetGraphTreeWidth(170);
        // The template is read as a value, changed and written back, and the calibration info
        // below goes the same way.
        CCmmCalibrationTemplate calTemplate = m_document->GetCalTemplate();
        calTemplate.SetGeneralInfo("Demonstration bridge", "", "Moving bridge, rigid", "Bridge 1000",
                                   "A. Operator");
        m_document->SetCalTemplate(calTemplate);
        CCalInfo info = m_document->GetCalInfo();
        info.SetCalDate(1709561100);
        m_document->ModifyCalInfo(info);
        // Empty for the plain table and report; it runs before the view exists, so the view is
        // first built on the prepared document.
        if (prepare)
            prepare(*m_document);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = make(*m_document, m_host, this);
        layout->addWidget(m_view);
        // Only a document view gets the initial OnUpdate; any other widget Make returns is just
        // laid out.
        if (auto* view = dynamic_cast<CDocumentView*>(m_view))
            view->OnUpdate(nullptr, 0);
        resize(size);
    }
    // The view goes first: it hands its state to the host and the document as it leaves.
    ~DemoViewWindow() override { delete m_view; }

private:
    // Declared before m_host, so members are destroyed host first, then document, both after the
    // view deleted in the destructor body.
    std::unique_ptr<COrvaneDoc> m_document;
    CStandaloneViewHost m_host;
    // Also a Qt child of this window; deleting it in the destructor takes it out of the children
    // before QWidget's own destructor, which runs after the document is gone.
    QWidget* m_view = nullptr;
};

// The print preview of the report, with the view and the printer it draws with; the printer comes
// first, the preview is made on it.
class ReportPreview : private PrinterHolder, public QPrintPreviewDialog {
public:
    // PrinterHolder is a base constructed before the dialog, so &m_printer is valid here; the
    // document member is made after the dialog base, and the view after both.
    ReportPreview() : QPrintPreviewDialog(&m_printer), m_document(CDemoDocument::Make()) {
        // Has no parent, so only the destructor deletes it.
        m_view = new COrvaneView(*m_document, m_host);
        connect(this, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* p) { m_view->RenderPages(*p); });
        resize(900, 900);
    }
    ~ReportPreview() override { delete m_view; }

private:
    std::unique_ptr<COrvaneDoc> m_document;
    CStandaloneViewHost m_host;
    COrvaneView* m_view = nullptr;
};

// Matches DemoViewWindow::Make.
QWidget* MakeErrorMap(COrvaneDoc& d, CViewHost& h, QWidget* p) {
    return new COrvaneViewGraphErrorMap(d, h, p);
}

// Display settings only, applied by prepare steps before the view is built; offsets becomes 1 or
// 0.
void Show(COrvaneDoc& document, enAxis slot, int type, bool offsets) {
    document.SetDisplayAxisSlot(slot);
    document.SetDisplayDataType(type);
    document.SetOffsetLines(offsets ? 1 : 0);
}

} // namespace

ScreenCatalog ErrorMapViewScreens() {
    return {{"COrvaneViewGraphErrorMap",
             [] {
                 return new DemoViewWindow("COrvaneViewGraphErrorMap", MakeErrorMap,
                                           [](COrvaneDoc& d) { Show(d, AXIS_X, DT_LINEAR, false); },
                                           {1100, 680});
             }},
            {"COrvaneViewGraphErrorMap_NotCalculated",
             [] {
                 // A map object that F9 has not computed yet, as after opening a document.
                 return new DemoViewWindow("COrvaneViewGraphErrorMap", MakeErrorMap,
                                           [](COrvaneDoc& d) {
                                               // Runs before the view exists, so the graph first
                                               // draws the map in this state.
                                               d.InitializeErrorMap(0);
                                               Show(d, AXIS_X, DT_LINEAR, false);
                                           },
                                           {1100, 680});
             }},
            {"COrvaneViewGraphErrorMap_Offsets", [] {
                 return new DemoViewWindow("COrvaneViewGraphErrorMap", MakeErrorMap,
                                           [](COrvaneDoc& d) {
                                               CFixCorrData fixture = d.GetFixCorrData();
                                               // Skew in the second component only, written back
                                               // before the Y-axis roll is shown with offset lines.
                                               fixture.SetSkew(0.0, 2.35, 0.0);
                                               d.SetFixCorrData(fixture);
                                               Show(d, AXIS_Y, DT_ROLL, true);
                                           },
                                           {1100, 680});
             }}};
}

namespace {

QWidget* MakeTable(COrvaneDoc& d, CViewHost& h, QWidget* p) {
    return new COrvaneViewTable(d, h, p);
}

// The display axis as planned, before any run.
void ClearDisplayAxis(COrvaneDoc& document) {
    // A copy of the display axis, with every run from 0 to GetMaxNoOfRuns() - 1 emptied before it
    // is written back.
    CAxisData axis = document.GetDisplayAxis();
    for (int run = 0; run < CAxisData::GetMaxNoOfRuns(); ++run)
        axis.RemoveAll(run);
    document.SetAxisData(&axis, false);
}

} // namespace

ScreenCatalog TableViewScreens() {
    return {{"COrvaneViewTable",
             [] {
                 // No prepare step, so the table shows the document as made.
                 return new DemoViewWindow("COrvaneViewTable", MakeTable, {}, {1200, 640});
             }},
            {"COrvaneViewTable_NotMeasured", [] {
                 return new DemoViewWindow("COrvaneViewTable_NotMeasured", MakeTable, ClearDisplayAxis,
                                           {1200, 640});
             }}};
}

ScreenCatalog ReportViewScreens() {
    return {{"COrvaneView",
             [] {
                 // The report view in a window; the lambda has the shape of Make and no prepare
                 // step is given.
                 return new DemoViewWindow(
                     "COrvaneView",
                     [](COrvaneDoc& d, CViewHost& h, QWidget* p) { return new COrvaneView(d, h, p); }, {},
                     {1000, 1000});
             }},
            {"QPrintPreviewDialog", [] { return static_cast<QWidget*>(new ReportPreview); }}};
}
