/*
 * Wizard page that collects the calibration information: CMM serial number, personnel, calibration
 * template and relative humidity. Each field has a check marker and a flag, both set through Mark.
 * OnInitDialog reads what the CMM reports, fills the fields from m_start and lists the templates
 * that fit the CMM. Every edit re-verifies its field, and UpdatePsButtons offers Next only while
 * all four flags hold. OnWizardNext stores the result: a document with no axes is initialised from
 * the template and saved under the serial number; otherwise a changed template may reinitialise
 * it, or changed information is merged in.
 */
#include "runs/ui/PpCalibrationInfo.h"

#include "app/AppData.h"
#include "cmm/CMMCtrl.h"
#include "docdialogs/DlgCmmCalibrationTemplate.h"
#include "document/OrvaneDoc.h"
#include "equipment/EquipmentMgr.h"
#include "framework/core/AppContext.h"
#include "framework/core/Format.h"
#include "framework/core/MessageBoxStyle.h"
#include "framework/core/Paths.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "framework/qt/BuddyLabel.h"
#include "framework/qt/QtText.h"
#include "resources/StringIds.h"
#include "runs/ui/CheckMarker.h"
#include "runs/ui/WizardSheet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <filesystem>

using fw::qt::BuddyLabel;
using fw::qt::FromQString;
using fw::qt::ToQString;
using Checks = CCalInfoChecks;

namespace {

// The template list tells the page when it opens, so the prompt line can leave it.
class DropDownCombo : public QComboBox {
public:
    std::function<void()> onDropDown;
    // The hook runs before the popup opens, so an item it removes is already gone from the list
    // shown.
    void showPopup() override {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

std::string RunTemplateEditor(const CCmmCalibrationTemplate& start, const std::string& folder,
                              QWidget* parent) {
    // The editor starts from the given template in the template folder; its creator list holds
    // only the start's creator, and only when that creator is not empty.
    CDlgCmmCalibrationTemplate editor(parent);
    editor.SetTemplateFolder(folder);
    editor.SetTemplate(start);
    editor.SetStartFromCmm(true);
    if (!start.GetCreator().empty())
        editor.SetCreatorList({start.GetCreator()});
    // An empty path means the editor was cancelled or wrote nothing.
    return editor.exec() == QDialog::Accepted ? editor.GetWrittenPath() : std::string();
}

int Ask(const std::string& text, const char* caption, unsigned style) {
    // Every prompt on the page goes through the application context's prompt and returns the
    // button the operator pressed.
    return fw::Context().prompt->Ask(text, caption, style, 0);
}

} // namespace

// Builds the fields with their markers and their hidden refusal labels; nothing is filled in until
// OnInitDialog. The template editor defaults to RunTemplateEditor.
CPpCalibrationInfo::CPpCalibrationInfo(COrvaneDoc& doc, CEquipmentMgr* equipment, OpenDocument open,
                                       QWidget* parent)
    : CWizardPage(kCaption, parent), m_doc(doc), m_equipment(equipment), m_open(std::move(open)),
      m_makeTemplate(RunTemplateEditor) {
    m_date = new QLabel;
    m_serialEdit = new QLineEdit;
    m_personelCombo = new QComboBox;
    m_personelCombo->setEditable(true);
    // Typed names are checked as text but never inserted into the list.
    m_personelCombo->setInsertPolicy(QComboBox::NoInsert);
    auto* templates = new DropDownCombo;
    // Opening the list removes the multiple-templates prompt item, as OnTemplateDropDown does.
    templates->onDropDown = [this] { OnTemplateDropDown(); };
    m_templateCombo = templates;
    m_templateCombo->setMinimumContentsLength(36);
    m_description = new QLabel;
    m_description->setWordWrap(true);
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setMinimumHeight(m_description->fontMetrics().height() * 4);
    m_humiditySlider = new QSlider(Qt::Horizontal);
    m_humiditySlider->setTickPosition(QSlider::TicksBelow);
    // One page step moves the slider one position, which is one humidity step.
    m_humiditySlider->setPageStep(1);
    m_humidityValue = new QLabel;
    // Wide enough for the longest value, so the layout does not shift as the slider moves.
    m_humidityValue->setMinimumWidth(m_humidityValue->fontMetrics().horizontalAdvance("100 %"));
    m_humidityRemark = new QLabel;
    m_humidityRemark->setWordWrap(true);
    m_unreadable = new QLabel;
    m_unreadable->setWordWrap(true);
    // FillTemplates shows this label for templates that could not be read or are out of range, or
    // when CMM facts are missing.
    m_unreadable->hide();
    m_proceed = new QLabel;
    m_proceed->setWordWrap(true);
    m_noTemplate = new QLabel(Checks::kNoTemplateHelp);
    m_noTemplate->setWordWrap(true);
    // The help text and the create button appear only when no template fits the CMM.
    m_noTemplate->hide();
    m_createTemplate = new QPushButton(Checks::kCreateTemplate);
    m_createTemplate->hide();
    m_serialMark = new CCheckMarker;
    m_personelMark = new CCheckMarker;
    m_templateMark = new CCheckMarker;
    m_humidityMark = new CCheckMarker;
    // Each check says what its field expects: as a tip always, and beside the field while refused.
    const auto reason = [](const char* text, QWidget* field) {
        field->setToolTip(text);
        auto* label = new QLabel(text);
        label->setWordWrap(true);
        label->setStyleSheet("color: rgb(200, 0, 0);");
        label->hide();
        return label;
    };
    m_serialReason = reason(Checks::kSerialExpected, m_serialEdit);
    m_personelReason = reason(Checks::kPersonelExpected, m_personelCombo);
    m_humidityReason = reason(Checks::kHumidityExpected, m_humiditySlider);

    auto* grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel("Calibration date:"), row, 0);
    grid->addWidget(m_date, row++, 1);
    grid->addWidget(BuddyLabel("CMM &serial number:", m_serialEdit), row, 0);
    grid->addWidget(m_serialEdit, row, 1);
    grid->addWidget(m_serialMark, row++, 2);
    grid->addWidget(m_serialReason, row++, 1);
    grid->addWidget(BuddyLabel("Calibration &personnel:", m_personelCombo), row, 0);
    grid->addWidget(m_personelCombo, row, 1);
    grid->addWidget(m_personelMark, row++, 2);
    grid->addWidget(m_personelReason, row++, 1);
    grid->addWidget(BuddyLabel("Calibration &template:", m_templateCombo), row, 0);
    grid->addWidget(m_templateCombo, row, 1);
    grid->addWidget(m_templateMark, row++, 2);
    grid->addWidget(m_unreadable, row++, 1);
    grid->addWidget(m_noTemplate, row++, 1);
    grid->addWidget(m_createTemplate, row++, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel("Description:"), row, 0, Qt::AlignTop);
    grid->addWidget(m_description, row++, 1);
    auto* humidity = new QHBoxLayout;
    humidity->addWidget(m_humiditySlider, 1);
    humidity->addWidget(m_humidityValue);
    grid->addWidget(BuddyLabel("Relative &humidity:", m_humiditySlider), row, 0);
    grid->addLayout(humidity, row, 1);
    grid->addWidget(m_humidityMark, row++, 2);
    grid->addWidget(m_humidityReason, row++, 1);
    grid->addWidget(m_humidityRemark, row++, 1);
    grid->addWidget(m_proceed, row++, 0, 1, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);

    connect(m_serialEdit, &QLineEdit::textEdited, this, [this] {
        VerifySerialNo();
        UpdatePsButtons();
    });
    // Picking a list item checks that item's own text rather than the edit text.
    connect(m_personelCombo, qOverload<int>(&QComboBox::activated), this,
            [this] { OnChangeComboPersonel(); });
    // Typing, and any selection that changes the edit text, re-verifies the personnel.
    connect(m_personelCombo, &QComboBox::editTextChanged, this, [this] {
        VerifyPersonel();
        UpdatePsButtons();
    });
    connect(m_templateCombo, qOverload<int>(&QComboBox::activated), this, [this] { OnTemplateChosen(); });
    connect(m_createTemplate, &QPushButton::clicked, this, [this] { OnCreateTemplate(); });
    // Each value change updates the value label, re-checks and refreshes the buttons; OnInitDialog
    // blocks these signals and runs the same steps itself.
    connect(m_humiditySlider, &QSlider::valueChanged, this, [this] {
        ShowHumidity();
        VerifyHumidity();
        UpdatePsButtons();
    });
}

std::string CPpCalibrationInfo::TemplateFolder() const {
    // A configured default template path wins; a missing or empty setting falls back to the
    // standard template folder.
    const CAppData* settings = fw::Context().appData;
    return settings && !settings->GetDefTemplatePath().empty() ? settings->GetDefTemplatePath()
                                                               : fw::Paths::TemplateFolder();
}

std::string CPpCalibrationInfo::CurrentTemplateName() const {
    // No selection gives an empty name, which VerifyTemplate refuses.
    return m_templateCombo->currentIndex() < 0 ? std::string()
                                               : fw::qt::FromQPath(m_templateCombo->currentText());
}

void CPpCalibrationInfo::SetHumidityAutomatic(int percent) {
    m_humidityAutomatic = true;
    // The percentage becomes a slider position by integer division, for example 47 percent with a
    // step of 5 gives position 9; setValue below fires the value handlers only when the position
    // changes.
    m_start.humidityPosition = percent / Checks::kHumidityStep;
    m_humiditySlider->setValue(m_start.humidityPosition);
    // Disabled so the operator cannot override the automatic reading.
    m_humiditySlider->setEnabled(false);
    m_humidityRemark->setText(kHumidityAutomatic);
}

void CPpCalibrationInfo::OnInitDialog() {
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    // The CMM facts are read again on each initialisation; a null controller is passed on as it
    // is.
    m_cmm = Checks::ReadCmm(cmm);
    // Templates are held against what the CMM gave: a fact it did not give fits no template.
    if (const std::string notRead = Checks::NotReadText(m_cmm, cmm); !notRead.empty())
        Ask(notRead, Checks::kCaptionWarning, fw::MB_ICONEXCLAMATION);
    // The page starts from the template the document was given; an empty axis list means none,
    // which leaves the template list open.
    m_template = m_start.calTemplate;
    m_personelList = m_start.personelList;
    m_date->setText(ToQString(m_start.date));

    // Signals are blocked so that clearing and refilling does not verify half-filled content; the
    // check follows below.
    m_personelCombo->blockSignals(true);
    m_personelCombo->clear();
    // Empty names are skipped, so combo indices need not match positions in m_personelList.
    for (const std::string& name : m_personelList)
        if (!name.empty())
            m_personelCombo->addItem(ToQString(name));
    m_personelCombo->blockSignals(false);
    // With no stored name, the first listed name is taken and checked as a list pick; an empty
    // list leaves no selection, which fails the check.
    if (m_start.personel.empty()) {
        m_personelCombo->setCurrentIndex(m_personelCombo->count() ? 0 : -1);
        OnChangeComboPersonel();
    } else {
        // A stored name is shown as typed text and checked as text, even if the list does not hold
        // it.
        m_personelCombo->setEditText(ToQString(m_start.personel));
        VerifyPersonel();
    }

    // The controller knows its own serial number; the document's stands when it does not say.
    std::string serial = cmm ? cmm->GetCmmSerialNo() : std::string();
    if (serial.empty())
        serial = m_start.serial;
    // setText does not emit textEdited, so the serial is verified explicitly.
    m_serialEdit->setText(ToQString(serial));
    VerifySerialNo();

    FillTemplates();

    m_humiditySlider->blockSignals(true);
    // The range is counted in steps: 100 divided by the step size, for example positions 0 to 20
    // for a step of 5.
    m_humiditySlider->setRange(0, 100 / Checks::kHumidityStep);
    m_humiditySlider->setValue(m_start.humidityPosition);
    m_humiditySlider->blockSignals(false);
    ShowHumidity();
    VerifyHumidity();
    UpdatePsButtons();
}

void CPpCalibrationInfo::FillTemplates() {
    // Each refill starts with every template notice hidden; the branches below show the ones that
    // apply.
    m_templateCombo->clear();
    m_unreadable->hide();
    m_noTemplate->hide();
    m_createTemplate->hide();
    // A template the page was given is the only entry, under the document's template name, and it
    // is verified without searching the folder.
    if (!m_template.GetAxisList().empty()) {
        m_templateCombo->addItem(ToQString(m_start.templateName));
        m_templateCombo->setCurrentIndex(0);
        VerifyTemplate();
        return;
    }
    if (!m_cmm.unread.empty()) {
        // Not "no template fits": the templates could not be held against the CMM at all.
        m_templateCombo->addItem(Checks::kNoTemplate);
        m_templateCombo->setCurrentIndex(0);
        Mark(m_templateMark, m_templateValid, false);
        m_unreadable->setText(ToQString(Checks::NotReadText(m_cmm, nullptr)));
        m_unreadable->show();
        return;
    }
    // The folder is searched only when every CMM fact was read; each file is sorted into
    // compatible, unreadable or out of range.
    const Checks::TemplateList list = Checks::FindTemplates(TemplateFolder(), m_cmm);
    std::string refused;
    if (!list.unreadable.empty()) {
        std::string names;
        for (const std::string& name : list.unreadable)
            names += (names.empty() ? "" : ", ") + name;
        refused = Checks::kUnreadable + names;
    }
    // A template the editor could not have written is named with the field that is out of range.
    for (const std::string& line : list.outOfRange)
        refused += (refused.empty() ? "" : "\n") + line;
    if (!refused.empty()) {
        m_unreadable->setText(ToQString(refused));
        m_unreadable->show();
    }
    for (const std::string& name : list.compatible)
        m_templateCombo->addItem(fw::qt::ToQPath(name));
    if (list.compatible.empty()) {
        m_templateCombo->addItem(Checks::kNoTemplate);
        m_templateCombo->setCurrentIndex(0);
        Mark(m_templateMark, m_templateValid, false);
        m_noTemplate->show();
        m_createTemplate->show();
    } else if (list.compatible.size() == 1) {
        m_templateCombo->setCurrentIndex(0);
        VerifyTemplate();
    } else {
        // With several fitting templates, a prompt item sits at index 0 and the template stays
        // refused until one is chosen.
        m_templateCombo->insertItem(0, Checks::kMultipleTemplates);
        m_templateCombo->setCurrentIndex(0);
        Mark(m_templateMark, m_templateValid, false);
    }
}

void CPpCalibrationInfo::OnCreateTemplate() {
    // The editor starts from the machine it is for: its model names the template's family, and the
    // editor reads the CMM's travel, constants and temperature compensation itself.
    CCmmCalibrationTemplate start;
    CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr;
    // Only the CMM type and the current personnel text are filled in; the other general fields
    // stay empty.
    start.SetGeneralInfo("", "", "", cmm ? cmm->GetCmmType() : std::string(),
                         FromQString(m_personelCombo->currentText()));
    // An empty path means nothing was written, so the page stays as it was.
    const std::string written = m_makeTemplate(start, TemplateFolder(), this);
    if (written.empty())
        return;
    // The list is rebuilt from the folder, so the new file is held against the CMM like any other.
    FillTemplates();
    const QString name = ToQString(std::filesystem::path(written).filename().string());
    // The new file is looked up by its file name alone; it is absent when it does not fit the CMM,
    // and the prompt below then says why.
    const int index = m_templateCombo->findText(name);
    if (index >= 0) {
        m_templateCombo->setCurrentIndex(index);
        OnTemplateChosen();
    } else {
        CCmmCalibrationTemplate made;
        std::string error;
        Checks::LoadTemplate(TemplateFolder(), fw::qt::FromQPath(name), made, error);
        Ask(Checks::NotFitting(fw::qt::FromQPath(name), made, m_cmm), Checks::kCaptionWarning,
            fw::MB_ICONEXCLAMATION);
    }
    UpdatePsButtons();
}

bool CPpCalibrationInfo::OnSetActive() {
    UpdatePsButtons();
    // The list can be changed only when the page was given no template.
    m_templateCombo->setEnabled(m_template.GetAxisList().empty());
    return true;
}

// Sets the marker and the flag. A passed check also marks the information as changed, which
// StoreFile uses. With a reason label, a failure shows the label and copies its text into the
// marker's tip.
void CPpCalibrationInfo::Mark(CCheckMarker* marker, int& flag, bool passed, QLabel* reason) {
    marker->SetPassed(passed);
    if (reason) {
        reason->setVisible(!passed);
        if (!passed)
            marker->setToolTip(reason->text());
    }
    flag = passed ? 1 : 0;
    if (passed)
        m_infoChanged = 1;
}

void CPpCalibrationInfo::VerifySerialNo() {
    const std::string serial = FromQString(m_serialEdit->text());
    // A serial long enough but unsafe for a file name is explained under the page's fields.
    const bool shortSerial = serial.size() <= 2;
    // Only a serial of two characters or fewer shows the reason beside the field; a longer one
    // that fails has that label hidden, and UpdatePsButtons explains it instead.
    Mark(m_serialMark, m_serialValid, Checks::SerialNo(serial), shortSerial ? m_serialReason : nullptr);
    if (!shortSerial)
        m_serialReason->hide();
}

void CPpCalibrationInfo::VerifyPersonel() {
    Mark(m_personelMark, m_personelValid, Checks::Personel(FromQString(m_personelCombo->currentText())),
         m_personelReason);
}

void CPpCalibrationInfo::OnChangeComboPersonel() {
    const int index = m_personelCombo->currentIndex();
    // A negative index, as with an empty list, fails without reading an item.
    Mark(m_personelMark, m_personelValid,
         index >= 0 && Checks::Personel(FromQString(m_personelCombo->itemText(index))), m_personelReason);
    UpdatePsButtons();
}

void CPpCalibrationInfo::VerifyHumidity() {
    Mark(m_humidityMark, m_humidityValid, Checks::Humidity(m_humiditySlider->value()), m_humidityReason);
}

void CPpCalibrationInfo::ShowHumidity() {
    m_humidityValue->setText(QString("%1 %").arg(m_humiditySlider->value() * Checks::kHumidityStep));
}

void CPpCalibrationInfo::VerifyTemplate() {
    // A file is read from the folder only when no template was given; a given template is checked
    // as it is.
    if (m_template.GetAxisList().empty()) {
        const std::string name = CurrentTemplateName();
        if (name.empty()) {
            Mark(m_templateMark, m_templateValid, false);
            return;
        }
        std::string error;
        CCmmCalibrationTemplate read;
        const Checks::LoadResult result = Checks::LoadTemplate(TemplateFolder(), name, read, error);
        // A file that fails to open, is damaged or is out of range is reported with its full path
        // and error, and the check fails.
        if (result == Checks::kOpenFailed || result == Checks::kDamaged || result == Checks::kOutOfRange) {
            Ask(fw::Paths::Join(TemplateFolder(), name) + "\n" + error, "", fw::MB_ICONEXCLAMATION);
            Mark(m_templateMark, m_templateValid, false);
            return;
        }
        // Any other result leaves m_template as it was; if it is still empty, the check below
        // fails.
        if (result == Checks::kLoaded)
            m_template = read;
    }
    if (!m_template.GetAxisList().empty() && Checks::IsCompatible(m_template, m_cmm)) {
        // A compatible template takes the CMM's limits before its description is shown.
        m_template.SetCmmLimits(m_cmm.limits);
        m_description->setText(ToQString(m_template.GetDescription()));
        Mark(m_templateMark, m_templateValid, true);
    } else {
        // An incompatible template shows its description with the not-compatible note appended.
        m_description->setText(ToQString(m_template.GetDescription() + Checks::kNotCompatible));
        Mark(m_templateMark, m_templateValid, false);
    }
}

bool CPpCalibrationInfo::IsTemplateCompatible(const std::string& fileName) const {
    // Reads the file afresh each time; any result other than loaded counts as not compatible.
    CCmmCalibrationTemplate read;
    std::string error;
    return Checks::LoadTemplate(TemplateFolder(), fileName, read, error) == Checks::kLoaded &&
           Checks::IsCompatible(read, m_cmm);
}

void CPpCalibrationInfo::OnTemplateChosen() {
    // Another file chosen in the open list replaces the one read before; a template the page was
    // given keeps the list closed.
    if (m_templateCombo->isEnabled())
        m_template = CCmmCalibrationTemplate();
    VerifyTemplate();
    // Marks the template as changed for StoreFile, even when the same file is chosen again.
    m_templateChanged = 1;
    UpdatePsButtons();
}

void CPpCalibrationInfo::OnTemplateDropDown() {
    // Removes the multiple-templates prompt, so it cannot be chosen as a template.
    const int prompt = m_templateCombo->findText(Checks::kMultipleTemplates);
    if (prompt >= 0)
        m_templateCombo->removeItem(prompt);
}

bool CPpCalibrationInfo::AllValid() const {
    // All four fields must pass; any single refusal withholds Next.
    return m_serialValid && m_humidityValid && m_personelValid && m_templateValid;
}

void CPpCalibrationInfo::UpdatePsButtons() {
    const bool valid = AllValid();
    // Next is offered only while every field holds: a serial that cannot name the file must not
    // reach the document, even after it was valid once.
    if (CWizardSheet* sheet = Sheet())
        sheet->SetWizardButtons(valid ? unsigned(CWizardSheet::kNext) : 0u);
    // The proceed line shows the go-ahead when every field is valid, or explains a serial longer
    // than two characters that cannot name a file, and is empty otherwise.
    const std::string serial = FromQString(m_serialEdit->text());
    if (valid)
        m_proceed->setText(Checks::kProceed);
    else if (serial.size() > 2 && !fw::Paths::IsSafeComponent(serial))
        m_proceed->setText(Checks::kUnsafeSerial);
    else
        m_proceed->clear();
}

bool CPpCalibrationInfo::OnWizardNext() {
    // Guards against Next arriving while a field fails; the page then stays.
    if (!AllValid())
        return false;
    // Axes shorter than the template expects only raise a warning; the page still proceeds.
    const std::string warning = Checks::ShortAxes(m_template, m_cmm.limits);
    if (!warning.empty())
        Ask(warning, Checks::kCaptionWarning, fw::MB_ICONEXCLAMATION);

    // Trailing spaces are removed from the name before it is stored and listed.
    const std::string personel = Checks::TrimRight(FromQString(m_personelCombo->currentText()));
    const std::string serial = FromQString(m_serialEdit->text());
    const CCalInfo info =
        Checks::MakeCalInfo(personel, serial, CurrentTemplateName(), m_humiditySlider->value());
    // A failed or declined store keeps the page, and leaves the personnel list and the CMM
    // untouched.
    if (!StoreFile(info))
        return false;

    // Moves the name to the front and drops its earlier entry, for example B in A, B, C gives B,
    // A, C.
    auto known = std::find(m_personelList.begin(), m_personelList.end(), personel);
    if (known != m_personelList.end())
        m_personelList.erase(known);
    m_personelList.insert(m_personelList.begin(), personel);
    if (CAppData* settings = fw::Context().appData)
        settings->AddCalPersonel(personel);
    // The accepted serial is written back to the controller.
    if (CCMMCtrl* cmm = m_equipment ? m_equipment->GetCMMCtrl() : nullptr)
        cmm->SetCmmSerialNo(serial);
    return true;
}

bool CPpCalibrationInfo::StoreFile(const CCalInfo& info) {
    // A document with no axes is new; its file goes in the configured default data folder, or the
    // standard one when none is set, and is named from the serial.
    if (m_doc.GetAxisCount() == 0) {
        const CAppData* settings = fw::Context().appData;
        const std::string folder = settings && !settings->GetDefFilePath().empty()
                                       ? settings->GetDefFilePath()
                                       : fw::Paths::DataFolder();
        const std::string path = Checks::DocumentPath(folder, info.GetCmmSerialNo());
        if (fw::Paths::Exists(path)) {
            // Yes opens the existing file instead of making a new one, through m_open when it is
            // set; No is the default button.
            if (Ask(Checks::kLoadExisting, Checks::kCaptionQuestion,
                    fw::MB_YESNO | fw::MB_ICONQUESTION | fw::MB_DEFBUTTON2) == fw::IDYES &&
                (m_open ? m_open(path) : m_doc.OpenDocument(path)))
                return true;
            // Declined, or it did not open: the new document takes the file's place.
            if (!KeepExisting(path))
                return false;
        }
        m_doc.Initialize(m_template, info, true);
        // The calibration's file exists from its first page on, under the serial number.
        m_doc.SetPromptForPath(0);
        m_doc.OnFileSave();
        return true;
    }
    // For a document with axes, a changed template together with changed information asks a
    // question. No, followed by OK to the deletion warning, reinitialises the document; any other
    // answer keeps it. Both flags are cleared either way.
    if (m_templateChanged && m_infoChanged) {
        if (Ask(Checks::kTemplateChanged, Checks::kCaptionQuestion, fw::MB_YESNO | fw::MB_ICONQUESTION) ==
                fw::IDNO &&
            Ask(Checks::kConfirmDeleteAll, Checks::kCaptionConfirmation,
                fw::MB_OKCANCEL | fw::MB_ICONWARNING | fw::MB_DEFBUTTON2) == fw::IDOK)
            m_doc.Initialize(m_template, info, true);
        m_templateChanged = 0;
        m_infoChanged = 0;
        return true;
    }
    // When only the information changed, the cal info is replaced and the results stay.
    if (m_infoChanged) {
        m_infoChanged = 0;
        // The page knows nothing of the comments and the calibration device: they stay the
        // document's, with the run log the comments already hold.
        CCalInfo merged = info;
        merged.SetComments(m_doc.GetCalInfo().GetComments());
        merged.SetCalDevice(m_doc.GetCalInfo().GetCalDevice());
        m_doc.ModifyCalInfo(merged);
    }
    return true;
}

bool CPpCalibrationInfo::KeepExisting(const std::string& path) {
    // Paths in messages are shortened for display through DisplayText.
    const auto shown = [](const std::string& name) { return fw::Paths::DisplayText(name, 200); };
    const auto notKept = [&](const std::string& cause) {
        Ask(fw::Format(fw::LoadString(ids::kStrExistingNotKept).c_str(), shown(path).c_str(), cause.c_str()),
            "", fw::MB_ICONERROR);
        return false;
    };
    std::string error;
    // The document first names the numbered copy it would use; an empty name comes with the error
    // text.
    const std::string copy = m_doc.NumberedCopyFor(path, &error);
    if (copy.empty())
        return notKept(error);
    // The copy's file name follows the last slash; with no slash, rfind gives npos, npos plus 1
    // wraps to 0, and the whole string is used.
    const std::string copyName = copy.substr(copy.rfind('/') + 1);
    // Cancel keeps the existing file and withholds the new document, so StoreFile returns false.
    if (Ask(fw::Format(fw::LoadString(ids::kStrReplaceExistingFile).c_str(), shown(path).c_str(),
                       shown(copyName).c_str()),
            Checks::kCaptionConfirmation, fw::MB_OKCANCEL | fw::MB_ICONEXCLAMATION) != fw::IDOK)
        return false;
    // Only after confirmation is the existing file kept as the numbered copy.
    if (!m_doc.KeepNumberedCopy(path, nullptr, &error))
        return notKept(error);
    return true;
}
