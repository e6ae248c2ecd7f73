#pragma once

#include "devices/CMMTypes.h"
#include "docdialogs/TemplateComparison.h"

#include <QDialog>

#include <string>

class CIconListBox;
class QLabel;
class QTreeWidget;

// "Compare Templates with Current CMM": lists the templates of the template folder and shows, for
// the one chosen, its limits, constants and temperature model beside the connected CMM's.
class CDlgCompareTemplate : public QDialog {
    Q_OBJECT
public:
    explicit CDlgCompareTemplate(QWidget* parent = nullptr);

    // The CMM's side, set by the caller before the dialog is shown.
    void SetCmm(const tagCMMLIMITS& limits, const tagCMMAXES& maxVel, const tagCMMAXES& maxAccel,
                int tempComp);
    // Empty means the template folder of the settings.
    void SetTemplateFolder(const std::string& folder) { m_folder = folder; }

    CIconListBox* Files() const { return m_files; }
    QTreeWidget* Properties() const { return m_properties; }
    QLabel* Verdict() const { return m_verdict; }

    // Compares the list entry (a file name in the template folder).
    void Choose(const std::string& entry);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillFiles();
    void ShowRows();
    std::string Folder() const;

    CTemplateComparison m_comparison;
    std::string m_folder;
    bool m_shown = false;
    CIconListBox* m_files;
    QTreeWidget* m_properties;
    QLabel* m_verdict;
};
