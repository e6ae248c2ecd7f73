/*
 * Wraps a CViewMeasOrder for the given template in a dialog whose only button, OK, accepts.
 */
#include "docdialogs/DlgMeasOrder.h"

#include "docdialogs/ViewMeasOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CDlgMeasOrder::CDlgMeasOrder(CCmmCalibrationTemplate* calTemplate, QWidget* parent)
    : QDialog(parent), m_template(calTemplate) {
    setWindowTitle("1-D Measurement Order");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Drag and Drop items to re-order the default measurement order.", this));
    m_view = new CViewMeasOrder(this);
    m_view->setMinimumSize(300, 360);
    layout->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    ok->setObjectName("ok");
    ok->setDefault(true);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The view receives the template on the first show only; later shows leave the view as it is, and
// the constructor only stores the pointer.
void CDlgMeasOrder::showEvent(QShowEvent* event) {
    if (!m_shown) {
        m_shown = true;
        m_view->ConfigureAssignOrder(m_template);
    }
    QDialog::showEvent(event);
}
