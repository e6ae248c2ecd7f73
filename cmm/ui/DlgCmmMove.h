#pragma once

#include "cmm/CmmWait.h"
#include "devices/CMMTypes.h"

#include <QDialog>

#include <array>
#include <optional>

class CCMMCtrl;
class CNumEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

// "CMM Move": moves the machine by hand to a position or by a distance within its limits, with
// the speeds and accelerations as percents of their maximums. The position can be read once or
// every 400 ms. The wait for a move to end is a 100 ms timer, so the window keeps painting; a
// move that fails or does not end within 30 s is reported. Controls carry object names
// ("moveToX", "moveByIconY", "velocityZ", "autoUpdate", ...) for the tests.
class CDlgCmmMove : public QDialog {
public:
    static constexpr int kAutoUpdateMs = 400;
    static constexpr const char* kTimedOut = "The CMM did not finish the move within 30 seconds.";

    CDlgCmmMove(CCMMCtrl& cmm, QWidget* parent = nullptr);

    // The buttons' actions (also reached through the buttons and the t and b keys).
    void OnRead();
    void OnMoveTo();
    void OnMoveBy();
    // True while a move is being waited for.
    bool IsWaiting() const { return m_wait.has_value(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Axis {
        QLabel* minimum;
        QLabel* maximum;
        QProgressBar* bar;
        QLineEdit* position;
        CNumEdit* moveTo;
        QLabel* moveToIcon;
        CNumEdit* moveBy;
        QLabel* moveByIcon;
        QSlider* velocity;
        QLabel* velocityText;
        QSlider* accel;
        QLabel* accelText;
    };

    void Build();
    void Initialize();
    void UpdateButtons();
    void OnSlider(QSlider* slider, QLabel* text, bool velocity);
    // True when the typed key pressed a move button.
    bool MoveKey(const QKeyEvent& event);
    void SendSpeeds();
    void ShowReadouts(const char* text);
    void StartWait(enCMMStatus started);
    void PollWait();
    void EndWait(CCmmWait::State state);
    void ReportFailure(const char* what, enCMMStatus status);
    void RunAutoUpdate(bool on);
    double Limit(int axis, bool plus) const;

    CCMMCtrl& m_cmm;
    tagCMMLIMITS m_limits;
    tagCMMAXES m_position;
    bool m_haveLimits = false;
    bool m_velocityChanged = false;
    bool m_accelChanged = false;
    std::optional<CCmmWait> m_wait;
    std::array<Axis, 3> m_axes{};
    QCheckBox* m_autoUpdate = nullptr;
    QCheckBox* m_copy = nullptr;
    QPushButton* m_moveTo = nullptr;
    QPushButton* m_moveBy = nullptr;
    QPushButton* m_read = nullptr;
    QTimer* m_timer = nullptr;
    QTimer* m_waitTimer = nullptr;
};
