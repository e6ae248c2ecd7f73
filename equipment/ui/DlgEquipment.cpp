/*
 * Runs the Equipment Manager dialog: a tree of equipment types on the left, the selected type's
 * properties on the right, a port box with a connect button and a status line, and a lower part
 * (startup reconnection, port device, reset) that "More..." shows or hides. Selecting a tree item
 * stores its type number in m_type, and every handler works on that number. The control states
 * come from CEquipmentButtonRules and the property rows from CEquipmentProperties. Connect, reset
 * and the startup box act through CEquipmentActions with the manager and the window interface.
 * After a connect or disconnect, the buttons and properties are rebuilt from the manager's new
 * state, and the settings are saved when the dialog is destroyed.
 */
#include "equipment/ui/DlgEquipment.h"

#include "app/AppData.h"
#include "equipment/EquipmentMgr.h"
#include "equipment/ui/DlgPortDevice.h"
#include "equipment/ui/EquipmentActions.h"
#include "equipment/ui/EquipmentButtonRules.h"
#include "equipment/ui/EquipmentPortText.h"
#include "equipment/ui/EquipmentProperties.h"
#include "equipment/ui/EquipmentTree.h"
#include "equipment/ui/PortComboBox.h"
#include "equipment/ui/SerialDevices.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/SettingsStore.h"
#include "framework/core/StringTable.h"
#include "framework/qt/BusyStatus.h"
#include "framework/qt/QtText.h"
#include "resources/StringIds.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using fw::qt::FromQString;
using fw::qt::ToQString;

CDlgEquipment::CDlgEquipment(CEquipmentMgr& mgr, CEquipmentUi* ui, bool advanced, QWidget* parent)
    : QDialog(parent), m_mgr(mgr), m_ui(ui) {
    setWindowTitle("Equipment Manager");
    m_tree = new QTreeWidget;
    m_tree->setObjectName("equipmentTree");
    m_tree->setHeaderHidden(true);
    // Every type in view without scrolling: the operator sees all the equipment at once.
    m_tree->setMinimumSize(280, 420);
    m_properties = new QTreeWidget;
    m_properties->setObjectName("propertyList");
    m_properties->setRootIsDecorated(false);
    m_properties->setHeaderLabels({"Property", "Value"});
    m_properties->setColumnWidth(0, 130);
    m_properties->setColumnWidth(1, 220);
    m_properties->setMinimumWidth(360);
    m_portLabel = new QLabel("Port:");
    m_port = new CPortComboBox;
    m_port->setObjectName("portBox");
    m_port->setMinimumWidth(110);
    // The port list is filled only when the operator opens the drop-down, so the ports it offers
    // are checked at that moment rather than when the dialog opens.
    m_port->onDropDown = [this] { OnDropDownPorts(); };
    m_connect = new QPushButton;
    m_connect->setObjectName("connectButton");
    m_status = new QLabel;
    m_status->setObjectName("statusText");
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(48);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_more = new QCheckBox("&More...");
    m_more->setObjectName("moreBox");
    auto* close = new QPushButton("C&lose");
    close->setObjectName("closeButton");
    m_startup = new QCheckBox("Re-connect on &Startup");
    m_startup->setObjectName("startupBox");
    m_reset = new QPushButton("&Reset");
    m_reset->setObjectName("resetButton");
    m_mapPort = new QPushButton("Port &Device...");
    m_mapPort->setObjectName("mapPortButton");
    m_mapPort->setToolTip("Choose the serial device of this machine that the port stands for");

    auto* top = new QHBoxLayout;
    top->addWidget(m_tree, 2);
    top->addWidget(m_properties, 3);
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(m_portLabel);
    portRow->addWidget(m_port);
    portRow->addStretch();
    portRow->addWidget(m_connect);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(m_more);
    closeRow->addStretch();
    closeRow->addWidget(close);
    m_lower = new QWidget;
    m_lower->setObjectName("lowerPart");
    auto* lowerRow = new QHBoxLayout(m_lower);
    lowerRow->setContentsMargins(0, 0, 0, 0);
    lowerRow->addWidget(m_startup);
    lowerRow->addStretch();
    lowerRow->addWidget(m_mapPort);
    lowerRow->addWidget(m_reset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(portRow);
    layout->addWidget(m_status);
    layout->addLayout(closeRow);
    layout->addWidget(m_lower);

    // This is connected before BuildTree, so any change of the current item while the tree is
    // built also goes through OnSelectionChanged.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelectionChanged(); });
    connect(m_more, &QCheckBox::toggled, this, [this] { OnAdvanced(); });
    connect(m_connect, &QPushButton::clicked, this, [this] { OnConnect(); });
    connect(m_reset, &QPushButton::clicked, this, [this] { OnReset(); });
    connect(m_startup, &QCheckBox::clicked, this, [this] { OnConnectOnStartup(); });
    connect(m_mapPort, &QPushButton::clicked, this, [this] { OnMapPort(); });
    // Closing only accepts the dialog; the settings are saved by the destructor.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    BuildTree();
    // setChecked emits toggled only when the state changes, so OnAdvanced is called directly
    // afterwards. This makes the lower part match advanced even when the box already had that
    // state.
    m_more->setChecked(advanced);
    OnAdvanced();
    SetButtonStates();
}

CDlgEquipment::~CDlgEquipment() {
    const fw::AppContext& context = fw::Context();
    // Saves the application data, including any startup choices made here, to the settings store.
    // The save is skipped when the context lacks either the data or the store.
    if (context.appData && context.settings)
        context.appData->SaveRegistry(*context.settings);
}

void CDlgEquipment::BuildTree() {
    const CAppData* app = fw::Context().appData;
    const QIcon folder = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon device = style()->standardIcon(QStyle::SP_DriveHDIcon);
    // std::function lets the lambda call itself for the children. It captures by reference, so it
    // is valid only while BuildTree runs.
    std::function<void(const CEquipmentTree::Node&, QTreeWidgetItem*)> add =
        [&](const CEquipmentTree::Node& node, QTreeWidgetItem* parent) {
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
            item->setText(0, ToQString(node.label));
            // Nodes with type 0 are folders; every other node is a device.
            item->setIcon(0, node.type ? device : folder);
            // OnSelectionChanged reads this number back, so a folder yields 0 and Connect does
            // nothing for it.
            item->setData(0, Qt::UserRole, node.type);
            // Only device items go into m_items, which SelectType uses to find the item of a type.
            if (node.type)
                m_items[node.type] = item;
            for (const CEquipmentTree::Node& child : node.children)
                add(child, item);
            item->setExpanded(true);
        };
    // Offline equipment is offered only when the application data exists and reports it as
    // available.
    for (const CEquipmentTree::Node& node : CEquipmentTree::Build(app && app->GetOfflineAvailability()))
        add(node, nullptr);
}

void CDlgEquipment::SelectType(int type) {
    auto it = m_items.find(type);
    // A type without an item clears the selection.
    m_tree->setCurrentItem(it == m_items.end() ? nullptr : it->second);
}

void CDlgEquipment::OnSelectionChanged() {
    QTreeWidgetItem* item = m_tree->currentItem();
    m_type = item ? item->data(0, Qt::UserRole).toInt() : 0;
    SetButtonStates();
    // The status is cleared first so that ShowProperties can fill the empty line with the device's
    // system status.
    SetStatus({});
    ShowProperties();
}

void CDlgEquipment::OnAdvanced() {
    // The lower controls are for the operator who sets devices up; hidden, the dialog shrinks.
    m_lower->setVisible(m_more->isChecked());
    adjustSize();
}

void CDlgEquipment::SetStatus(const std::string& text) {
    m_status->setText(ToQString(text));
    // The status shows while a slow device connects.
    m_status->repaint();
}

void CDlgEquipment::SetButtonStates() {
    const CEquipmentButtonRules::State s = CEquipmentButtonRules::Of(m_mgr, m_type);
    m_portLabel->setText(ToQString(s.portLabel));
    // The drop-down list is emptied here and filled again the next time it is opened; the edit
    // text shows the port that the rules give.
    m_port->ClearPorts();
    m_port->setEditText(ToQString(s.portText));
    m_port->setEnabled(s.portEnabled);
    m_connect->setText(ToQString(s.connectText));
    m_connect->setEnabled(s.connectEnabled);
    m_startup->setChecked(s.startupChecked);
    m_startup->setEnabled(s.startupEnabled);
    m_reset->setEnabled(s.resetEnabled);
    // Port Device follows the port box: it is usable exactly when a port can be entered.
    m_mapPort->setEnabled(s.portEnabled);
}

void CDlgEquipment::ShowProperties() {
    m_properties->clear();
    // A connected controller answers the device's texts over its line, which can take seconds: the
    // buttons and the way the type is attached show first, so nobody presses Connect twice.
    if (const auto connection = CEquipmentProperties::ConnectionRow(m_mgr, m_type)) {
        new QTreeWidgetItem(m_properties, {ToQString(connection->first), ToQString(connection->second)});
        repaint();
        // The list's rows are painted by its viewport, which the dialog's repaint leaves as it was.
        m_properties->viewport()->repaint();
        // The connection row is removed because the full list, built from Collect, is added below.
        m_properties->clear();
    }
    CEquipmentProperties::Result result;
    {
        // Until the device has answered, the dialog says that it is still at work.
        std::optional<fw::qt::BusyStatus> reading;
        if (m_mgr.IsConnected(m_type))
            reading.emplace(m_status, ToQString(fw::LoadString(ids::kStrReadingProperties)));
        result = CEquipmentProperties::Collect(m_mgr, m_type);
    }
    for (const auto& [property, value] : result.rows)
        new QTreeWidgetItem(m_properties, {ToQString(property), ToQString(value)});
    // A status that is already set, such as the result of a connect or reset, is kept. The system
    // status fills only an empty line, as after a selection change.
    if (m_status->text().isEmpty())
        SetStatus(result.systemStatus);
}

void CDlgEquipment::OnConnect() {
    if (m_type == 0)
        return;
    CEquipmentActions actions(m_mgr, m_ui);
    if (m_mgr.IsConnected(m_type)) {
        // A connected type is being disconnected, so it should no longer be reconnected at
        // startup.
        m_startup->setChecked(false);
        SetStatus(CEquipmentActions::kDisconnecting);
    } else if (m_type != EQUIP_RENISHAW_PC10) {
        SetStatus(CEquipmentActions::kConnecting);
    }
    const std::optional<std::string> status =
        actions.ConnectOrDisconnect(m_type, FromQString(m_port->currentText()));
    if (!status) {
        // A refused port text (or the Renishaw notice) changed nothing.
        SetStatus({});
        return;
    }
    SetStatus(*status);
    // The manager's state has changed, so the controls and properties are rebuilt from it.
    SetButtonStates();
    ShowProperties();
}

void CDlgEquipment::OnReset() {
    // SetStatus repaints at once, so this text shows while the reset runs; the reset's result then
    // replaces it.
    SetStatus(CEquipmentActions::kResetting);
    SetStatus(CEquipmentActions(m_mgr, m_ui).Reset(m_type));
    // The status line now holds the reset result, so ShowProperties keeps it.
    ShowProperties();
}

void CDlgEquipment::OnConnectOnStartup() {
    // The box has already changed state when clicked is emitted, so its current state is the
    // operator's choice.
    CEquipmentActions(m_mgr, m_ui).SetConnectOnStartup(m_type, m_startup->isChecked());
}

void CDlgEquipment::OnDropDownPorts() {
    // Every opening of the drop-down checks the ports again.
    m_port->FillFreePorts(&m_mgr);
}

void CDlgEquipment::OnMapPort() {
    const CEquipmentPortText::Result parsed = CEquipmentPortText::Parse(FromQString(m_port->currentText()));
    // When the text gives no port (parsed port 0), the dialog opens for port 1.
    CDlgPortDevice dialog(parsed.port ? parsed.port : 1, this);
    // The dialog's result is not used, and the port box is left as it was.
    dialog.exec();
}
