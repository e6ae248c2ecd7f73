#pragma once

#include "document/DocumentView.h"
#include "framework/qt/FrameClient.h"
#include "views/LaserGaugeSetup.h"
#include "widgets/PercentPlace.h"
#include "widgets/Rgb.h"

#include <QFont>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CColorStatic;
class CEquipmentMgr;
class COrvaneDoc;
class CSensorCtrl;
class CWndCmmComm;

namespace fw::qt {
class CommandUi;
}

// What the 1-D and the 6-D laser monitors share: the environment panel with its labels and value
// fields, the system information and status, the CMM communication log, the fonts that follow the
// window's size, the poll timers and the look of their gauges.
class CLaserMonitorView : public QWidget, public fw::qt::FrameClient, public CDocumentView {
public:
    ~CLaserMonitorView() override;

    void OnUpdate(CDocumentView* sender, int hint) override;

    CWndCmmComm* CommWindow() const { return m_comm; }
    CColorStatic* EnvironmentField(int field) const { return m_envValues[size_t(field)]; }
    int EnvironmentFieldCount() const { return int(m_envValues.size()); }
    CColorStatic* EnvironmentPanel() const { return m_envPanel; }
    QString StatusText() const;
    int TimerInterval(int timer) const;
    // The families of the labels' fonts, so that they can be looked up before a monitor is shown.
    static QStringList FontFamilies();

protected:
    static constexpr Rgb kGrey{192, 192, 192};
    static constexpr Rgb kWhite{255, 255, 255};
    static constexpr Rgb kBlack{0, 0, 0};

    CLaserMonitorView(COrvaneDoc& document, CEquipmentMgr* equipment, QWidget* parent);

    // The information panel, its labels and texts, and the environment panel with one row per label.
    void CreateInfoAndEnvironment(const std::vector<const char*>& envLabels);
    // The communication window on the CMM driver's log; the Clear of its menu comes back as a command.
    void CreateCommWindow();
    // A gauge in the monitors' colours.
    CSensorCtrl* CreateGauge(int controlId);
    static void ApplyGaugeSetup(CSensorCtrl* gauge, const LaserGaugeSetup& setup);
    // Timer n (from 1) calls onTimer(n) every intervals[n - 1] ms for the life of the view.
    void StartTimers(const std::vector<int>& intervals, const std::function<void(int)>& onTimer);

    // The fonts for the client size, and the environment panel and rows placed in them.
    void ResizeFonts(const QSize& size);
    void PlaceEnvironment(const QSize& size);
    // The information panel and its four statics, the labels in the large font.
    void PlaceInfo(const QSize& size, PercentBox panel, const std::array<PercentBox, 4>& statics);
    void ShowEnvironment(const std::string* texts, size_t count);
    void ShowEnvironmentTitle(const std::string& title);
    void SetStatus(const std::string& text);

    // The commands of the communication window's menu.
    bool OnUpdateCommLogCommand(fw::qt::CommandUi& ui);
    bool OnCommLogCommand(unsigned id);

    COrvaneDoc& m_document;
    CEquipmentMgr* m_equipment;
    QFont m_largeFont;
    QFont m_smallFont;
    CColorStatic* m_infoPanel = nullptr;
    std::array<CColorStatic*, 4> m_info{}; // "System Info:", its text, "System Status:", its text
    CColorStatic* m_envPanel = nullptr;
    std::vector<CColorStatic*> m_envLabels;
    std::vector<CColorStatic*> m_envValues;
    CWndCmmComm* m_comm = nullptr;

private:
    std::vector<std::unique_ptr<QTimer>> m_timers;
};
