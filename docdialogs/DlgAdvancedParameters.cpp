/*
 * Shows the named parameters of a template, each with a data-collection value and an alignment
 * value, and edits them in a working copy (m_rows) that is written back to the two maps only when
 * OK is accepted. SetMaps, SetReadOnly and SetCmm must come before the first show, because
 * showEvent reads them once, loads m_rows and fills the list. Clicking a row copies its three
 * cells into the edit fields. Add/Change and Remove then change m_rows, and the list is rebuilt
 * from it, with m_selected tracking the selected row by index. Get Current asks the controller for
 * the value of the parameter named in the first edit and shows it in a read-only field.
 */
#include "docdialogs/DlgAdvancedParameters.h"

#include "cmm/CMMCtrl.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Prompt.h"
#include "framework/qt/QtText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgAdvancedParameters::CDlgAdvancedParameters(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Advanced Parameters");
    auto* layout = new QVBoxLayout(this);
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHeaderLabels({"Parameter", "Value Data Coll.", "Value Alignment"});
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnWidth(0, 90);
    m_list->setColumnWidth(1, 212);
    m_list->setColumnWidth(2, 212);
    m_list->headerItem()->setTextAlignment(0, Qt::AlignCenter);
    // The sum of the three column widths plus 24 pixels, 538 in all, so all three columns fit
    // without scrolling sideways.
    m_list->setMinimumWidth(90 + 212 + 212 + 24);
    layout->addWidget(m_list);

    auto* fields = new QHBoxLayout;
    auto* form = new QFormLayout;
    m_parameter = new QLineEdit(this);
    m_dataCollection = new QLineEdit(this);
    m_alignment = new QLineEdit(this);
    m_current = new QLineEdit(this);
    // Only Get Current writes this field; a row click or Add/Change leaves it as it was.
    m_current->setReadOnly(true);
    form->addRow("Parameter:", m_parameter);
    form->addRow("Data Collection:", m_dataCollection);
    form->addRow("Alignment:", m_alignment);
    form->addRow("Current Value:", m_current);
    fields->addLayout(form);
    auto* side = new QVBoxLayout;
    m_addChange = new QPushButton("Add/Change", this);
    m_remove = new QPushButton("Remove", this);
    m_getCurrent = new QPushButton("Get Current", this);
    side->addWidget(m_addChange);
    side->addWidget(m_remove);
    side->addWidget(m_getCurrent);
    side->addStretch();
    fields->addLayout(side);
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), "OK", this);
    auto* cancel = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), "Cancel", this);
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, &CDlgAdvancedParameters::accept);
    connect(cancel, &QPushButton::clicked, this, &CDlgAdvancedParameters::reject);
    connect(m_addChange, &QPushButton::clicked, this, &CDlgAdvancedParameters::OnAddChange);
    connect(m_remove, &QPushButton::clicked, this, &CDlgAdvancedParameters::OnRemove);
    connect(m_getCurrent, &QPushButton::clicked, this, &CDlgAdvancedParameters::OnGetCurrent);
    connect(m_list, &QTreeWidget::itemClicked, this, &CDlgAdvancedParameters::OnRowClicked);
    // Add/Change is re-checked whenever any of the three edits changes, so it tracks the fields as
    // they are typed.
    for (QLineEdit* edit : {m_parameter, m_dataCollection, m_alignment})
        connect(edit, &QLineEdit::textChanged, this, &CDlgAdvancedParameters::UpdateButtons);
}

void CDlgAdvancedParameters::SetMaps(CParameterRows::Map* alignment, CParameterRows::Map* dataCollection) {
    m_alignmentMap = alignment;
    m_dataCollectionMap = dataCollection;
}

// The m_shown guard makes the load run on the first show only, so showing the dialog again does
// not reload m_rows and drop edits not yet stored.
void CDlgAdvancedParameters::showEvent(QShowEvent* event) {
    if (!m_shown) {
        m_shown = true;
        // The connection is checked once, here; a controller that connects later does not enable
        // the button while the dialog is open.
        m_getCurrent->setEnabled(m_cmm && m_cmm->IsConnected() != 0);
        // Without both maps the list starts empty, and accept stores nothing.
        if (m_alignmentMap && m_dataCollectionMap)
            m_rows.Load(*m_alignmentMap, *m_dataCollectionMap);
        Fill();
        if (m_readOnly) {
            setWindowTitle(windowTitle() + " (Read only)");
            // With OK disabled, accept refuses too, so neither the button nor Enter on the default
            // button can write the maps.
            m_ok->setEnabled(false);
        }
        UpdateButtons();
    }
    QDialog::showEvent(event);
}

// Rebuilds every list item from m_rows, then reselects the row at m_selected if that index still
// exists; otherwise, for example after the last row is removed, it resets m_selected to -1.
// setCurrentItem does not emit itemClicked, so OnRowClicked does not run again.
void CDlgAdvancedParameters::Fill() {
    m_list->clear();
    for (const CParameterRows::Row& row : m_rows.Rows()) {
        auto* item = new QTreeWidgetItem(
            m_list, {ToQString(row.name), ToQString(row.dataCollection), ToQString(row.alignment)});
        item->setTextAlignment(0, Qt::AlignCenter);
    }
    if (m_selected >= 0 && m_selected < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(m_selected));
    else
        m_selected = -1;
}

// Add/Change needs all three fields to be non-empty; Remove needs a selected row.
void CDlgAdvancedParameters::UpdateButtons() {
    m_addChange->setEnabled(!m_parameter->text().isEmpty() && !m_dataCollection->text().isEmpty() &&
                            !m_alignment->text().isEmpty());
    m_remove->setEnabled(m_selected >= 0);
}

void CDlgAdvancedParameters::OnRowClicked() {
    QTreeWidgetItem* item = m_list->currentItem();
    // A click with no current item clears the selection, and the fields keep their text.
    m_selected = item ? m_list->indexOfTopLevelItem(item) : -1;
    if (m_selected >= 0) {
        m_parameter->setText(item->text(0));
        m_dataCollection->setText(item->text(1));
        m_alignment->setText(item->text(2));
        m_parameter->setFocus();
    }
    UpdateButtons();
}

void CDlgAdvancedParameters::OnAddChange() {
    // AddOrChange returns the index of the row it added or changed, and that index becomes the
    // selection, so Fill highlights it.
    m_selected = m_rows.AddOrChange({FromQString(m_parameter->text()), FromQString(m_dataCollection->text()),
                                     FromQString(m_alignment->text())});
    Fill();
    UpdateButtons();
}

void CDlgAdvancedParameters::OnRemove() {
    // The selection is cleared after the removal, so Remove stays disabled until another row is
    // clicked.
    m_rows.Remove(m_selected);
    m_selected = -1;
    Fill();
    UpdateButtons();
    m_parameter->setFocus();
}

void CDlgAdvancedParameters::OnGetCurrent() {
    if (!m_cmm)
        return;
    const std::string name = FromQString(m_parameter->text());
    if (name.empty()) {
        fw::MessageBox("Please specify a parameter!", fw::MB_ICONINFORMATION);
        return;
    }
    std::string value;
    // A return value of 0 means success; any other value takes the error path below.
    if (m_cmm->GetParameter(name, value) == 0) {
        m_current->setText(ToQString(value));
        return;
    }
    // On failure the controller's last error is shown, the controller is reset and all four fields
    // are cleared.
    fw::MessageBox("An error occured reading the specified parameter:\n\n" + m_cmm->GetLastError(),
                   fw::MB_ICONERROR);
    m_cmm->Reset();
    for (QLineEdit* edit : {m_parameter, m_dataCollection, m_alignment, m_current})
        edit->clear();
}

// The m_ok check keeps a read-only dialog from storing anything, because showEvent disables OK for
// it.
void CDlgAdvancedParameters::accept() {
    if (!m_ok->isEnabled())
        return;
    if (m_alignmentMap && m_dataCollectionMap)
        m_rows.Store(*m_alignmentMap, *m_dataCollectionMap);
    QDialog::accept();
}
