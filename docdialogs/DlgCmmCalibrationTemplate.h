#pragma once

#include "docdialogs/TemplateFields.h"
#include "docdialogs/TemplateTable.h"
#include "document/CmmCalibrationTemplate.h"

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

class CCMMCtrl;
class CNumEdit;
class CSpinBuddy;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

// "CMM Calibration Template": creates or edits a calibration template and writes it to its ".cct"
// file in the template folder. It works on its own copy of the template; only OK writes, and only
// the file. Controls carry object names ("increment", "family", "ok", ...) for the tests.
class CDlgCmmCalibrationTemplate : public QDialog {
    Q_OBJECT
public:
    explicit CDlgCmmCalibrationTemplate(QWidget* parent = nullptr);

    // The folder OK writes into; empty means the template folder of the settings.
    void SetTemplateFolder(const std::string& folder) { m_folder = folder; }
    void SetCreatorList(const std::vector<std::string>& creators) { m_creators = creators; }
    const std::vector<std::string>& GetCreatorList() const { return m_creators; }
    void SetTemplate(const CCmmCalibrationTemplate& calTemplate) { m_template = calTemplate; }
    const CCmmCalibrationTemplate& GetTemplate() const { return m_template; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    void SetTitleText(const std::string& title) { m_titleText = title; }
    // Where the CMM comes from; by default the equipment manager's CMM slot.
    void SetCmmSource(std::function<CCMMCtrl*()> source) { m_cmmSource = std::move(source); }
    // A new template for the connected CMM: it opens with the first model chosen and with the
    // CMM's temperature compensation, constants and travel filled in, and every later model choice
    // takes the travel again.
    void SetStartFromCmm(bool on) { m_fromCmm = on; }

    // The path OK wrote to.
    const std::string& GetWrittenPath() const { return m_writtenPath; }
    const CTemplateTable& Table() const { return m_table; }
    int SelectedRow() const { return m_selected; }

    // The buttons' actions (also reached through the buttons).
    void OnModelChosen(int position);
    void OnRowClicked(int row);
    void OnClickOutsideRows();
    void OnMoveUp();
    void OnMoveDown();
    void OnGetLimits();
    void OnGetConstants();
    void OnAdvancedParameters();
    void OnStdDeflections();
    void OnOpticalOffsets();
    void OnMeasOrder();

    // The first showing fills the dialog in and sizes it to its content, before it is on the screen.
    void setVisible(bool visible) override;

protected:
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct AxisField {
        int column;
        CNumEdit* edit;
        CSpinBuddy* spin;
    };

    void Build();
    QWidget* BuildTemplateSide();
    QWidget* BuildAxisSide();
    CNumEdit* Edit(const char* name, double minimum, double maximum, bool decimals, bool negative,
                   bool ranged);
    void SetHelp(QWidget* widget, int topic);

    void Initialize();
    void FillTable();
    void ShowTemplateFields(const CTemplateFields& fields);
    CTemplateFields ReadFields() const;
    void LoadRow(int row);
    void StoreRow();
    void OnAxisFieldChanged(int column);
    void OnTempModelChanged();
    void EnableAxisFields(bool enable);
    void EnableWeights(bool smoothing);
    void UpdateMoveButtons();
    void UpdateCmmButtons();
    void UpdateDescription();
    void UpdatePreview();
    void UpdateTitle();
    void ShowModel();
    bool Rebuild();
    CCMMCtrl* ConnectedCmm() const;
    void TakeFromCmm();
    // Every row's limits from the CMM's travel of its axis.
    void FillLimitsFromCmm();
    std::string Folder() const;

    CCmmCalibrationTemplate m_template;
    CTemplateTable m_table;
    std::vector<std::string> m_creators;
    std::string m_folder;
    std::string m_titleText;
    std::string m_writtenPath;
    std::function<CCMMCtrl*()> m_cmmSource;
    bool m_readOnly = false;
    bool m_fromCmm = false;
    bool m_initialized = false;
    bool m_loading = false; // fields being filled: no storing back
    int m_selected = -1;

    QComboBox* m_model = nullptr;
    QLabel* m_preview = nullptr;
    std::array<QRadioButton*, 3> m_tempRadio{};
    QButtonGroup* m_tempGroup = nullptr;
    QCheckBox* m_tempEnable = nullptr;
    CNumEdit* m_vmax = nullptr;
    CNumEdit* m_maxAccel = nullptr;
    QPushButton* m_getConstants = nullptr;
    CNumEdit* m_dwell = nullptr;
    CNumEdit* m_duration = nullptr;
    CNumEdit* m_frequency = nullptr;
    CNumEdit* m_filter = nullptr;
    CNumEdit* m_alignVel = nullptr;
    CNumEdit* m_alignAccel = nullptr;
    CNumEdit* m_alignTolTrans = nullptr;
    CNumEdit* m_alignTolAng = nullptr;
    QComboBox* m_family = nullptr;
    QLineEdit* m_configuration = nullptr;
    QComboBox* m_creator = nullptr;
    QPlainTextEdit* m_comments = nullptr;
    QPlainTextEdit* m_description = nullptr;
    QTreeWidget* m_tableView = nullptr;
    QLabel* m_axisName = nullptr;
    std::vector<AxisField> m_axisFields;
    std::vector<CSpinBuddy*> m_templateSpins;
    QComboBox* m_roll = nullptr;
    QCheckBox* m_smooth = nullptr;
    QCheckBox* m_incrementCorrection = nullptr;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_getLimits = nullptr;
    QPushButton* m_advanced = nullptr;
    QPushButton* m_stdDeflections = nullptr;
    QPushButton* m_optical = nullptr;
    QPushButton* m_measOrder = nullptr;
    QPushButton* m_ok = nullptr;
};
