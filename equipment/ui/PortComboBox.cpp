/*
 * Implements the port box on a two-column item model shown through a tree view with no header.
 * Column 0 holds the port name that the box edits and column 1 holds the device it maps to.
 * FillFreePorts rebuilds the rows, and showPopup runs the onDropDown hook before the list opens.
 */
#include "equipment/ui/PortComboBox.h"

#include "equipment/EquipmentMgr.h"
#include "equipment/ui/SerialDevices.h"
#include "framework/core/Format.h"
#include "framework/qt/QtText.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>

CPortComboBox::CPortComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* model = new QStandardItemModel(0, 2, this);
    setModel(model);
    auto* view = new QTreeView(this);
    view->setRootIsDecorated(false);
    view->header()->hide();
    view->setMinimumWidth(320);
    setView(view);
    setModelColumn(0);
}

void CPortComboBox::AddPort(const QString& port, const QString& device) {
    auto* model = static_cast<QStandardItemModel*>(this->model());
    model->appendRow({new QStandardItem(port), new QStandardItem(device)});
}

void CPortComboBox::ClearPorts() {
    // The typed text is saved and put back, because emptying the model can change the edit text of
    // an editable combo box.
    const QString text = currentText();
    static_cast<QStandardItemModel*>(model())->removeRows(0, model()->rowCount());
    setEditText(text);
}

void CPortComboBox::showPopup() {
    if (onDropDown)
        onDropDown();
    // The first column is widened after the refill so that long port names are not cut off.
    if (auto* tree = qobject_cast<QTreeView*>(view()))
        tree->resizeColumnToContents(0);
    QComboBox::showPopup();
}

void CPortComboBox::FillFreePorts(const CEquipmentMgr* mgr) {
    ClearPorts();
    // A null manager leaves the list empty. Ports run from 1 to kLastPort, and only those for
    // which IsCommPortFree returns 0 are added.
    for (unsigned port = 1; mgr && port <= kLastPort; ++port) {
        if (mgr->IsCommPortFree(port) == 0)
            AddPort(fw::qt::ToQString(fw::Format("COM%u", port)),
                    fw::qt::ToQString(CSerialDevices::DeviceOf(port)));
    }
}
