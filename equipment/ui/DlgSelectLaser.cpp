/*
 * Offers the 6-D and the 1-D laser as radio buttons. Each button is labelled with its laser's
 * instrument name and is enabled only when that laser exists and is alive. A click on a button
 * stores the choice, 0 or 1, and enables OK. When the manager lacks either laser, exec returns
 * Rejected without showing anything, and Choice stays -1.
 */
#include "equipment/ui/DlgSelectLaser.h"

#include "equipment/EquipmentMgr.h"
#include "framework/qt/QtText.h"
#include "instruments/Laser1D.h"
#include "instruments/Laser6D.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

CDlgSelectLaser::CDlgSelectLaser(CEquipmentMgr& mgr, QWidget* parent) : QDialog(parent) {
    setWindowTitle("Select Laser");
    m_laser6D = new QRadioButton("6-D Laser");
    m_laser6D->setObjectName("laser6D");
    m_laser1D = new QRadioButton("1-D Laser");
    m_laser1D->setObjectName("laser1D");
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK");
    m_ok->setObjectName("okButton");
    m_ok->setEnabled(false);
    m_ok->setDefault(true);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel");
    cancel->setObjectName("cancelButton");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_laser6D);
    layout->addWidget(m_laser1D);
    layout->addLayout(buttons);

    CLaser6D* laser6D = mgr.GetLaser6D();
    CLaser1D* laser1D = mgr.GetLaser1D();
    // The test is whether both lasers exist, not whether they are alive. With both present but one
    // not alive, the dialog is still shown, with that laser's button disabled.
    m_cancelAtOnce = !laser6D || !laser1D;
    // A missing or dead laser keeps its generic text and cannot be chosen.
    auto show = [](QRadioButton* radio, CLaser* laser) {
        if (laser && laser->IsAlive())
            radio->setText(fw::qt::ToQString(laser->GetInstrumentName()));
        else
            radio->setEnabled(false);
    };
    show(m_laser6D, laser6D);
    show(m_laser1D, laser1D);
    connect(m_laser6D, &QRadioButton::clicked, this, [this] {
        m_choice = 0;
        m_ok->setEnabled(true);
    });
    connect(m_laser1D, &QRadioButton::clicked, this, [this] {
        m_choice = 1;
        m_ok->setEnabled(true);
    });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Skipping the dialog leaves Choice at -1, so the caller must look at the result before it reads
// Choice.
int CDlgSelectLaser::exec() {
    // Without both lasers there is nothing to choose.
    if (m_cancelAtOnce)
        return QDialog::Rejected;
    return QDialog::exec();
}
