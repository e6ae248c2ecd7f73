#pragma once

#include "document/DocumentDialogs.h"

#include <QPointer>

#include <functional>

class CDlgSmoothing;
class QWidget;

// The document's dialogs on the screen. The calibration wizards come from the program that sets
// them; the metrology tests and the axis data editor are not part of it yet, so their commands
// stay disabled.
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

    CDlgSmoothing* Smoothing() const;

private:
    QWidget* m_parent;
    QPointer<CDlgSmoothing> m_smoothing;
    std::function<void()> m_notifyWizards;
    std::function<void(COrvaneDoc&)> m_startWizard;
    std::function<bool()> m_wizardEquipment;
};
