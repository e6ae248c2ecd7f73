#pragma once

#include "document/AxisData.h"

#include <QDialog>

#include <functional>

class CCMMCtrl;
class QLabel;
class QPushButton;

// Axis range verification: the operator jogs the CMM to the far ends of the axis and the dialog
// proposes the start and stop offsets that keep the run inside the software limits.
class CDlgRangeVerify : public QDialog {
public:
    // Asks the axis direction sense when the axis does not know it; returns 0, 1 or -1 (none).
    using SenseQuestion = std::function<int()>;

    CDlgRangeVerify(CAxisData& axis, CCMMCtrl* cmm, QWidget* parent = nullptr);

    // Before exec: the sense question (the query dialog unless a test replaces it).
    void SetSenseQuestion(SenseQuestion question) { m_question = std::move(question); }
    int exec() override;

    void OnCheckStart();
    void OnCheckStop();
    void OnUpdateTemplate();

    double StartCandidate() const { return m_start; }
    double StopCandidate() const { return m_stop; }
    QPushButton* CheckStartButton() const { return m_checkStart; }
    QPushButton* CheckStopButton() const { return m_checkStop; }
    QPushButton* UpdateButton() const { return m_update; }
    QLabel* StartText() const { return m_startText; }
    QLabel* StopText() const { return m_stopText; }
    QLabel* StartOffsetText() const { return m_startOffset; }
    QLabel* StopOffsetText() const { return m_stopOffset; }

private:
    void OnInitDialog();
    void Check(bool start);
    bool Position(double& coordinate) const;
    void Show(QLabel* label, double candidate, unsigned offset);
    void ShowOffsets();

    CAxisData& m_axis;
    CCMMCtrl* m_cmm;
    SenseQuestion m_question;
    double m_start = -1.0;
    double m_stop = -1.0;
    QLabel* m_name;
    QLabel* m_lower;
    QLabel* m_upper;
    QLabel* m_startOffset;
    QLabel* m_stopOffset;
    QLabel* m_startText;
    QLabel* m_stopText;
    QPushButton* m_checkStart;
    QPushButton* m_checkStop;
    QPushButton* m_update;
};
