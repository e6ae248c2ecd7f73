#pragma once

#include <QDialog>

#include <map>

class CEquipmentMgr;
class CEquipmentUi;
class CPortComboBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The Equipment Manager: the operator picks an equipment type from the tree, sees its
// properties, connects or disconnects it on a port, resets it and decides whether it is
// reconnected at start-up. Changes take effect at once; closing saves the settings.
class CDlgEquipment : public QDialog {
public:
    // ui receives the status-bar texts of devices let go (null: none); advanced opens the
    // lower part with the start-up, reset and port-device controls.
    CDlgEquipment(CEquipmentMgr& mgr, CEquipmentUi* ui, bool advanced, QWidget* parent = nullptr);
    ~CDlgEquipment() override;

    // Selects the tree item of the type (0: none).
    void SelectType(int type);
    int SelectedType() const { return m_type; }

private:
    void BuildTree();
    void OnSelectionChanged();
    void OnAdvanced();
    void OnConnect();
    void OnReset();
    void OnConnectOnStartup();
    void OnDropDownPorts();
    void OnMapPort();
    void SetButtonStates();
    void ShowProperties();
    void SetStatus(const std::string& text);

    CEquipmentMgr& m_mgr;
    CEquipmentUi* m_ui;
    int m_type = 0;
    std::map<int, QTreeWidgetItem*> m_items;
    QTreeWidget* m_tree;
    QTreeWidget* m_properties;
    QLabel* m_portLabel;
    CPortComboBox* m_port;
    QLabel* m_status;
    QCheckBox* m_startup;
    QPushButton* m_reset;
    QPushButton* m_connect;
    QPushButton* m_mapPort;
    QCheckBox* m_more;
    QWidget* m_lower;
};
