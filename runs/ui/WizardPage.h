#pragma once

#include <QWidget>

class CWizardSheet;

// One page of a calibration wizard sheet. The sheet asks the page before it is shown, before it
// is left with Next or Back, and whether a data collection is going (no close, no Back then).
class CWizardPage : public QWidget {
public:
    explicit CWizardPage(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    CWizardSheet* Sheet() const { return m_sheet; }
    void SetSheet(CWizardSheet* sheet) { m_sheet = sheet; }

    // False keeps the page from being shown (the operator has been told why).
    virtual bool OnSetActive() { return true; }
    // False stays on the page.
    virtual bool OnWizardNext() { return true; }
    virtual bool OnWizardBack() { return true; }
    // The sheet's Finish button; the sheet closes afterwards.
    virtual void OnWizardFinish() {}
    virtual bool IsCollectingData() const { return false; }

private:
    QString m_caption;
    CWizardSheet* m_sheet = nullptr;
};
