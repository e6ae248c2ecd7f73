/*
 * Asks which serial device of the machine a port number stands for. The list starts with a default
 * entry for the port's standard device, then every device that CSerialDevices reports, and the
 * current choice is preselected. OK maps the port to the chosen device's path, where the default
 * entry carries an empty path.
 */
#include "equipment/ui/DlgPortDevice.h"

#include "equipment/ui/SerialDevices.h"
#include "framework/core/Format.h"
#include "framework/qt/QtText.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgPortDevice::CDlgPortDevice(unsigned port, QWidget* parent) : QDialog(parent), m_port(port) {
    setWindowTitle(ToQString(fw::Format("Device of COM%u", port)));
    // The current device is read before the list is filled, so that its entry can be preselected.
    const std::string current = CSerialDevices::DeviceOf(port);
    auto* label = new QLabel(ToQString(
        fw::Format("COM%u stands for %s. Choose the serial device it stands for:", port, current.c_str())));
    label->setWordWrap(true);
    m_list = new QListWidget;
    m_list->setObjectName("deviceList");
    m_list->setMinimumWidth(420);
    // The default entry names the device one below the port number, so COM3 shows "(default)
    // /dev/ttyS2". Its data is an empty path.
    auto* standard = new QListWidgetItem(ToQString(fw::Format("(default) /dev/ttyS%u", port - 1)), m_list);
    standard->setData(Qt::UserRole, QString());
    for (const CSerialDevices::Device& device : CSerialDevices::List()) {
        const std::string text =
            device.description.empty() ? device.path : device.path + "  -  " + device.description;
        auto* item = new QListWidgetItem(ToQString(text), m_list);
        item->setData(Qt::UserRole, ToQString(device.path));
        // The listed device whose path matches the current mapping becomes the preselected entry.
        if (device.path == current)
            m_list->setCurrentItem(item);
    }
    // When the current mapping matches no listed device, the default entry is preselected.
    if (!m_list->currentItem())
        m_list->setCurrentItem(standard);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOk(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

// The mapping is stored and the dialog is accepted on OK; when no item is current, the dialog is
// accepted without storing.
void CDlgPortDevice::OnOk() {
    if (QListWidgetItem* item = m_list->currentItem())
        CSerialDevices::Map(m_port, FromQString(item->data(Qt::UserRole).toString()));
    accept();
}
