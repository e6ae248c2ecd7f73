#pragma once

#include "views/Laser1DDisplay.h"

#include <array>
#include <functional>
#include <string>

class CAxisData;
class CEquipmentMgr;
class CLaser1D;
class CLevelCtrl;

// The logic of the 1-D laser monitor: what the three poll timers read from the 1-D laser or the
// electronic level and show, the gauge set-up of the selected measurement mode and units, the
// states of the fourteen setting buttons, the settings they send to the device, and which
// information area (system information, level or laser alignment, CMM log) is up.
class CLaser1DPresenter {
public:
    enum Button {
        kLinear,
        kVelocity,
        kAngle,
        kLongStr,
        kShortStr,
        kEnvAuto,
        kEnvManual,
        kFilterLong,
        kFilterShort,
        kFilterNone,
        kPlus,
        kMinus,
        kMetric,
        kImperial,
        kButtonCount
    };
    enum Group { kGroupMode, kGroupEc10, kGroupAveraging, kGroupSign, kGroupUnits, kGroupCount };
    enum InfoMode { kInfoSystem = 1, kInfoLevelAlign = 2, kInfoLaserAlign = 3, kInfoCommLog = 4 };
    enum Timer { kTimerReading = 1, kTimerCommLog = 2, kTimerEnvironment = 3 };

    static constexpr int kCommLogIntervalMs = 4000;
    static constexpr int kEnvironmentIntervalMs = 30000;
    static constexpr int kNoLaserIntervalMs = 500;

    struct ButtonState {
        bool checked = false;
        bool enabled = false;
    };

    // Control ids and texts of the buttons and of the group boxes.
    static int ButtonId(Button b);
    static const char* ButtonText(Button b);
    static Group GroupOf(Button b);
    static const char* GroupTitle(Group g);

    CLaser1DPresenter(CEquipmentMgr* equipment, CLaser1DDisplay& display);

    // Status pane 3 of the main window, for the capture failure at activation.
    void SetStatusPane(std::function<void(const std::string&)> pane) { m_statusPane = std::move(pane); }

    const ButtonState& State(Button b) const { return m_buttons[size_t(b)]; }
    const std::string& GroupText(Group g) const { return m_groupText[size_t(g)]; }
    InfoMode Mode() const { return m_mode; }
    bool Aligning() const { return m_aligning; }
    bool Collecting() const { return m_collecting; }
    void SetCollecting(bool on) { m_collecting = on; }

    // The interval of the reading timer: the laser's own when one exists, else 500 ms.
    int ReadingInterval() const;

    // The alignment start: level alignment (mode 2) for roll of an X or Y axis measured directly,
    // else laser alignment (mode 3).
    void AlignmentStarted(int displayDataType, const CAxisData& axis);
    void AlignmentFinished();
    void AlignmentAborted();

    void SetInfoArea(InfoMode mode);
    // The two information commands; the comm-log command only with a connected CMM.
    void OnToggleCommLog();
    void OnSystemInfo();
    bool CommLogAvailable() const;

    void OnTimer(int timer);
    void OnRadio(Button b);
    // The gauge's double click zeroes the laser.
    void OnGaugeDoubleClick();

    void UpdateButtons();
    void UpdateWndIFM();
    void UpdateLaserDisplay();
    void UpdateLevelDisplay();
    void ClearDisplay();

    // The gauge for a measurement-mode button (or kButtonCount: none selected) and units
    // (0 metric, 1 imperial, -1 neither).
    static CLaser1DDisplay::Gauge GaugeFor(Button mode, int units);
    // The factor from the laser's value to the gauge's unit for the selected mode.
    double ReadingFactor() const;
    static std::array<std::string, 5> EnvironmentTexts(double airTemperature, double airPressure,
                                                       int humidity, double materialTemperature,
                                                       double expCoeff);

private:
    CLaser1D* Laser() const;
    CLevelCtrl* Level() const;
    bool LaserAlive() const;
    // The selected button of the group, or kButtonCount.
    Button Selected(Group g) const;
    void Select(Button b);
    void DeselectGroup(Group g);
    void EnableGroup(Group g, bool on);
    // Selects the button of the group that the device reports, or none.
    void ShowDeviceSetting(Group g);
    int ApplyToLaser(Button b);
    int ApplyToLevel(Button b);
    // The environment's values, under a title that marks those of a simulated laser.
    void ShowEnvironment(const std::array<std::string, 5>& texts);

    CEquipmentMgr* m_equipment;
    CLaser1DDisplay& m_display;
    std::function<void(const std::string&)> m_statusPane;
    std::array<ButtonState, kButtonCount> m_buttons{};
    std::array<std::string, kGroupCount> m_groupText;
    InfoMode m_mode = kInfoSystem;
    bool m_aligning = false;
    bool m_collecting = false;
};
