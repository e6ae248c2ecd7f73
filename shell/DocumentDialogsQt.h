#pragma once

#include "document/DocumentDialogs.h"
#include "runs/EquipmentSlots.h"

#include <QPointer>

#include <functional>
#include <memory>

class CDlgAxisMeasSetup;
class CDlgSmoothing;
class CEquipmentMgr;
class CFileChooser;
class QWidget;

// The document's dialogs on the screen. The calibration wizards come from the program that sets
// them; the straightness-indicator test is not part of it, so its command stays disabled here.
class CDocumentDialogsQt : public CDocumentDialogs {
public:
    explicit CDocumentDialogsQt(QWidget* parent = nullptr) : m_parent(parent) {}
    ~CDocumentDialogsQt() override;

    void SetParent(QWidget* parent) { m_parent = parent; }
    // How the data-collection pages of open wizards learn of deleted runs.
    void SetWizardNotifier(std::function<void()> notify) { m_notifyWizards = std::move(notify); }
    // The calibration wizards' start, and whether the equipment lets them start.
    void SetCalibrationWizard(std::function<void(COrvaneDoc&)> start, std::function<bool()> equipmentReady) {
        m_startWizard = std::move(start);
        m_wizardEquipment = std::move(equipmentReady);
    }

    bool Has(Dialog dialog) const override;
    bool EditProperties(COrvaneDoc& doc, Properties& properties) override;
    bool EditFixCorr(CFixCorrData& values) override;
    bool ImportFixCorr(const CFixCorrData& current, const CFixCorrData& imported, int& choice) override;
    bool SelectData(CDataSelection& selection, int axis, const std::string& title) override;
    bool EditStdDeflections(CStdDeflection& deflection) override;
    void ShowSmoothing(COrvaneDoc& doc) override;
    void CloseSmoothing() override;
    bool IsSmoothingOpen() const override;
    void NotifyWizardPages() override;
    void StartCalibrationWizard(COrvaneDoc& doc) override;
    bool CmmLaserConnected() const override;

    // ---- the axis data editor and the single-axis metrology test ----
    // The devices of the test, the file dialog of the editor's import, and who learns of a new
    // single-axis dialog (the main frame passes it the run messages).
    void SetEquipment(CEquipmentMgr* equipment);
    void SetFileChooser(CFileChooser* chooser) { m_chooser = chooser; }
    void SetAxisMeasOpened(std::function<void(CDlgAxisMeasSetup*)> opened) {
        m_axisMeasOpened = std::move(opened);
    }
    bool EditAxisData(CAxisData& axis, int dataType) override;
    bool SetUpAxisMeasurement(AxisMeasSettings& settings) override;
    void ShowAxisMeasurement(COrvaneDoc& doc, const AxisMeasSettings& settings) override;
    bool AxisMeasurementDevicesReady() const override;
    std::string ReadCmmSerialNo() override;
    bool IsCmmHomed() override;
    CDlgAxisMeasSetup* AxisMeasDialog() const;
    // ---- end of the axis data editor and the single-axis metrology test ----

    CDlgSmoothing* Smoothing() const;

private:
    QWidget* m_parent;
    QPointer<CDlgSmoothing> m_smoothing;
    std::function<void()> m_notifyWizards;
    // ---- the axis data editor and the single-axis metrology test ----
    CEquipmentMgr* m_equipment = nullptr;
    std::unique_ptr<CEquipmentSlots> m_slots;
    CFileChooser* m_chooser = nullptr;
    std::function<void(CDlgAxisMeasSetup*)> m_axisMeasOpened;
    QPointer<CDlgAxisMeasSetup> m_axisMeas;
    // ---- end ----
    std::function<void(COrvaneDoc&)> m_startWizard;
    std::function<bool()> m_wizardEquipment;
};
