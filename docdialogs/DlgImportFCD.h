#pragma once

#include "document/FixCorrData.h"

#include <QDialog>

class CMSFlexGrid;
class QRadioButton;

// "Import Fixture Correction Data": the document's fixture correction beside the imported one and
// the result of replacing it or adding to it, in microradians or arcseconds. Only the choice is
// handed back. Controls carry object names ("grid", "replace", "add", "switchUnits", "ok").
class CDlgImportFCD : public QDialog {
    Q_OBJECT
public:
    CDlgImportFCD(const CFixCorrData& current, const CFixCorrData& imported, QWidget* parent = nullptr);

    // 0 replace, 1 add.
    int GetChoice() const { return m_choice; }
    bool IsMicroradians() const { return m_microradians; }
    CMSFlexGrid* Grid() const { return m_grid; }

    void OnSwitchUnits();

private:
    void Refresh();

    CFixCorrData m_current;
    CFixCorrData m_imported;
    int m_choice = 0;
    bool m_microradians = true;
    CMSFlexGrid* m_grid;
    QRadioButton* m_replace;
    QRadioButton* m_add;
};
