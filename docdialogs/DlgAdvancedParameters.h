#pragma once

#include "docdialogs/ParameterRows.h"

#include <QDialog>

class CCMMCtrl;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The named controller parameters of a template, with their values for data collection and for
// alignment; the current value of a parameter can be read from the connected CMM.
class CDlgAdvancedParameters : public QDialog {
    Q_OBJECT
public:
    explicit CDlgAdvancedParameters(QWidget* parent = nullptr);

    // The template's maps, written only on OK.
    void SetMaps(CParameterRows::Map* alignment, CParameterRows::Map* dataCollection);
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void SetCmm(CCMMCtrl* cmm) { m_cmm = cmm; }

    QTreeWidget* List() const { return m_list; }
    QLineEdit* Parameter() const { return m_parameter; }
    QLineEdit* DataCollection() const { return m_dataCollection; }
    QLineEdit* Alignment() const { return m_alignment; }
    QLineEdit* CurrentValue() const { return m_current; }

    void OnAddChange();
    void OnRemove();
    void OnGetCurrent();

protected:
    void showEvent(QShowEvent* event) override;
    void accept() override;

private:
    void Fill();
    void OnRowClicked();
    void UpdateButtons();

    CParameterRows::Map* m_alignmentMap = nullptr;
    CParameterRows::Map* m_dataCollectionMap = nullptr;
    CParameterRows m_rows;
    CCMMCtrl* m_cmm = nullptr;
    bool m_readOnly = false;
    bool m_shown = false;
    int m_selected = -1;

    QTreeWidget* m_list;
    QLineEdit* m_parameter;
    QLineEdit* m_dataCollection;
    QLineEdit* m_alignment;
    QLineEdit* m_current;
    QPushButton* m_addChange;
    QPushButton* m_remove;
    QPushButton* m_getCurrent;
    QPushButton* m_ok;
};
