/*
 * Modeless editor of the two smoothing weights of the document's displayed axis and error type,
 * registered with the document both as a view and as its smoothing dialog. Slider movements go
 * straight into the document through CDocumentCommands. Document updates reload the sliders with
 * their signals blocked, so loading never writes back.
 */
#include "docdialogs/DlgSmoothing.h"

#include "document/DocumentCommands.h"
#include "document/OrvaneDoc.h"
#include "document/UpdateHints.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// A 0..100 slider with a tick every 10, named so it can be found.
QSlider* Weight(QWidget* parent, const char* name) {
    auto* slider = new QSlider(Qt::Horizontal, parent);
    slider->setObjectName(name);
    slider->setRange(0, 100);
    slider->setTickInterval(10);
    slider->setTickPosition(QSlider::TicksBelow);
    slider->setMinimumWidth(260);
    return slider;
}

} // namespace

CDlgSmoothing::CDlgSmoothing(COrvaneDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
    setWindowTitle("Data smoothing");
    setModal(false);
    auto* form = new QFormLayout(this);
    m_w1 = Weight(this, "w1");
    m_w2 = Weight(this, "w2");
    // Each slider with the weight it stands at.
    auto row = [this, form](const char* label, QSlider* slider, QLabel*& value) {
        auto* line = new QHBoxLayout;
        line->addWidget(slider, 1);
        value = new QLabel(this);
        // Wide enough for "100", so the label does not jump as the value grows.
        value->setMinimumWidth(fontMetrics().horizontalAdvance("100") + 6);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Keeps the number beside a slider in step with each user movement.
        connect(slider, &QSlider::valueChanged, value, qOverload<int>(&QLabel::setNum));
        line->addWidget(value);
        form->addRow(label, line);
    };
    row("Weight for Adjacent Points", m_w1, m_w1Value);
    row("Weight for 2 Points Out", m_w2, m_w2Value);
    connect(m_w1, &QSlider::valueChanged, this, [this](int v) { OnMoved(1, v); });
    connect(m_w2, &QSlider::valueChanged, this, [this](int v) { OnMoved(2, v); });
    // The sliders take the document's weights before the dialog joins the document's views.
    Load();
    m_doc.AddView(this);
    m_doc.SetSmoothingDialog(this);
}

CDlgSmoothing::~CDlgSmoothing() {
    m_doc.RemoveView(this);
    // The document's pointer is cleared only if it still names this dialog, so a newer dialog
    // registered meanwhile keeps its slot.
    if (m_doc.GetSmoothingDialog() == this)
        m_doc.SetSmoothingDialog(nullptr);
}

void CDlgSmoothing::Load() {
    const int type = m_doc.GetDisplayDataType();
    const CAxisData axis = m_doc.GetDisplayAxis();
    // Blocked signals stop setValue from reaching OnMoved, which would mark the document modified.
    // They also stop the value labels, hence the explicit setNum calls.
    const QSignalBlocker b1(m_w1), b2(m_w2);
    // The factor is truncated to an int to fit the slider, e.g. 37.9 shows as 37.
    m_w1->setValue(int(axis.GetSMWeightFactor(type, 1)));
    m_w2->setValue(int(axis.GetSMWeightFactor(type, 2)));
    m_w1Value->setNum(m_w1->value());
    m_w2Value->setNum(m_w2->value());
}

void CDlgSmoothing::OnUpdate(CDocumentView*, int hint) {
    // The sliders follow another displayed axis or error type, and weights changed elsewhere.
    if (hint == hint::kAxisTreeSelection || hint == hint::kDisplaySelection || hint == hint::kDocumentLoaded)
        Load();
}

// Fires for every step of a drag, not only on release; k is 1 for W1 and 2 for W2.
void CDlgSmoothing::OnMoved(int k, int value) {
    m_doc.SetModifiedFlag(true);
    CDocumentCommands::SetSmoothingWeight(m_doc, k, value);
}
