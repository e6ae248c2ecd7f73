#pragma once

#include "document/CmmCalibrationTemplate.h"
#include "runs/CalInfoChecks.h"
#include "runs/ui/WizardPage.h"

#include <functional>
#include <string>
#include <vector>

class CCheckMarker;
class CEquipmentMgr;
class COrvaneDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

// Page 1 of the calibration wizards: who calibrates which machine, at what humidity, with which
// template. Next ties the document to the template and to its file "<serial>/<serial>.ovd" in
// the data folder: a new document, the existing one loaded, or the information updated.
class CPpCalibrationInfo : public CWizardPage {
public:
    static constexpr const char* kCaption = "Calibration Wizard (Step 1 of 2) - Calibration Information";
    static constexpr const char* kHumidityAutomatic =
        "Humidity is automatic or must be manually set at the weather station";

    // What the document hands the page before it is shown.
    struct Start {
        std::string date;
        std::string personel;
        std::string serial;
        std::string templateName;
        std::string description;
        int humidityPosition = 10;
        CCmmCalibrationTemplate calTemplate; // no axes: none chosen yet
        std::vector<std::string> personelList;
    };
    // Opens an existing document file as the application's Open does; false when it failed.
    using OpenDocument = std::function<bool(const std::string& path)>;

    CPpCalibrationInfo(COrvaneDoc& doc, CEquipmentMgr* equipment, OpenDocument open,
                       QWidget* parent = nullptr);

    void SetStart(const Start& start) { m_start = start; }
    // Opens the template editor on a template to start from, writing into the folder; the path it
    // wrote, empty when cancelled. By default the program's template editor.
    using TemplateMaker = std::function<std::string(const CCmmCalibrationTemplate& start,
                                                    const std::string& folder, QWidget* parent)>;
    void SetTemplateMaker(TemplateMaker maker) { m_makeTemplate = std::move(maker); }
    // The laser measures humidity itself: the slider shows its reading and cannot be moved.
    void SetHumidityAutomatic(int percent);
    // Reads the CMM, fills the lists and runs every check; once, before the sheet is shown.
    void OnInitDialog();

    bool OnSetActive() override;
    bool OnWizardNext() override;

    void VerifySerialNo();
    void VerifyPersonel();
    void VerifyHumidity();
    void VerifyTemplate();
    void OnChangeComboPersonel();
    void UpdatePsButtons();
    bool IsTemplateCompatible(const std::string& fileName) const;
    bool AllValid() const;

    QLineEdit* SerialEdit() const { return m_serialEdit; }
    QComboBox* PersonelCombo() const { return m_personelCombo; }
    QComboBox* TemplateCombo() const { return m_templateCombo; }
    QSlider* HumiditySlider() const { return m_humiditySlider; }
    QLabel* DescriptionText() const { return m_description; }
    QLabel* ProceedText() const { return m_proceed; }
    QLabel* HumidityRemark() const { return m_humidityRemark; }
    // What a refused field expects; hidden while the field passes.
    QLabel* SerialReason() const { return m_serialReason; }
    QLabel* PersonelReason() const { return m_personelReason; }
    QLabel* HumidityReason() const { return m_humidityReason; }
    QLabel* UnreadableText() const { return m_unreadable; }
    QLabel* NoTemplateText() const { return m_noTemplate; }
    QPushButton* CreateTemplateButton() const { return m_createTemplate; }
    // The template editor for the connected CMM, as its button does.
    void OnCreateTemplate();
    const CCmmCalibrationTemplate& Template() const { return m_template; }
    const std::vector<std::string>& PersonelList() const { return m_personelList; }
    int SerialValid() const { return m_serialValid; }
    int PersonelValid() const { return m_personelValid; }
    int HumidityValid() const { return m_humidityValid; }
    int TemplateValid() const { return m_templateValid; }

private:
    void OnTemplateChosen();
    void OnTemplateDropDown();
    void FillTemplates();
    void ShowHumidity();
    std::string TemplateFolder() const;
    std::string CurrentTemplateName() const;
    void Mark(CCheckMarker* marker, int& flag, bool passed, QLabel* reason = nullptr);
    // Hands the page's information to the document; false when the operator turned back.
    bool StoreFile(const CCalInfo& info);
    // Before a new document takes the place of the existing file at path: the operator reads that
    // the file is kept as its numbered copy, naming it, and may turn back (false); the copy is then
    // made. False, with the cause told, when no copy can keep the file.
    bool KeepExisting(const std::string& path);

    COrvaneDoc& m_doc;
    CEquipmentMgr* m_equipment;
    OpenDocument m_open;
    Start m_start;
    CCmmCalibrationTemplate m_template;
    std::vector<std::string> m_personelList;
    CCalInfoChecks::CmmFacts m_cmm;
    int m_serialValid = 0;
    int m_humidityValid = 1;
    int m_personelValid = 0;
    int m_templateValid = 0;
    int m_infoChanged = 0;
    int m_templateChanged = 0;
    bool m_humidityAutomatic = false;

    QLabel* m_date;
    QLineEdit* m_serialEdit;
    QComboBox* m_personelCombo;
    QComboBox* m_templateCombo;
    QLabel* m_description;
    QSlider* m_humiditySlider;
    QLabel* m_humidityValue;
    QLabel* m_humidityRemark;
    QLabel* m_unreadable;
    QLabel* m_proceed;
    QLabel* m_noTemplate;
    QPushButton* m_createTemplate;
    TemplateMaker m_makeTemplate;
    CCheckMarker* m_serialMark;
    CCheckMarker* m_personelMark;
    CCheckMarker* m_templateMark;
    CCheckMarker* m_humidityMark;
    QLabel* m_serialReason;
    QLabel* m_personelReason;
    QLabel* m_humidityReason;
};
