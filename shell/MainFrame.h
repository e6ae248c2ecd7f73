#pragma once

#include "app/CommandIds.h"
#include "framework/core/MessageSink.h"
#include "framework/qt/BusyStatus.h"
#include "framework/qt/CommandRouter.h"
#include "framework/qt/FrameClient.h"
#include "framework/qt/QtMessageSink.h"
#include "runs/RunActivity.h"
#include "shell/StatusProgress.h"
#include "shell/ViewToolBars.h"

#include <QByteArray>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>

class CAppData;
class CEquipmentMgr;
class COrvaneDoc;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QToolBar;

// The main window: nine toolbars, the status bar with one pane per device category, exactly one
// view at a time (replaced on the view commands), the device states every 2 s, no closing while a
// run goes on, and the hub of the private messages: workers, wizards, device links and dialogs
// address the frame, which does its own part and passes each message on to the view, wizard page
// or single-axis dialog that subscribes to it, or to the open message box.
class CMainFrame : public QMainWindow, public fw::qt::CommandTarget {
public:
    static constexpr int kStatusIntervalMs = 2000;
    static constexpr int kPaneWidth = 160;

    // Makes the view shown for a view command; the widget also implements fw::qt::FrameClient
    // and CDocumentView when it wants messages and document updates.
    using ViewFactory = std::function<QWidget*(COrvaneDoc& document)>;
    // Passes 0x900 or 0x901 to the open message box; false when none is open.
    using MessageBoxHook = std::function<bool(uint32_t message)>;

    // The windows that receive forwarded messages besides the view.
    enum Receiver { kWizard6dPage, kWizard1dPage, kAxisMeasDialog, kReceiverCount };

    // How the frame starts: the view it opens with, and whether its first picture is staged: then
    // it is built with the menus, the status bar and the toolbars of that view, and the other
    // toolbars are made once the window has been painted, each in the place it would have had.
    struct StartUp {
        unsigned firstView = cmd::kViewLaser6D;
        bool staged = false;
    };

    // app is asked last for commands (the application object); settings and document outlive the frame.
    CMainFrame(CAppData& settings, COrvaneDoc& document, CEquipmentMgr* equipment,
               fw::qt::CommandTarget* app = nullptr);
    CMainFrame(CAppData& settings, COrvaneDoc& document, CEquipmentMgr* equipment, fw::qt::CommandTarget* app,
               StartUp start);
    ~CMainFrame() override;

    // The frame's message sink: every worker, driver and dialog addresses it.
    fw::MessageSink& Sink() { return m_sink; }
    fw::qt::CommandRouter& Commands() { return *m_commands; }

    // A view that a later part of the program provides; until registered its command is disabled.
    void RegisterView(unsigned viewId, ViewFactory factory);
    bool IsViewRegistered(unsigned viewId) const { return m_viewFactories.count(viewId) != 0; }
    // A wizard page or dialog that receives forwarded messages, with the window a closing frame
    // closes; null takes it out.
    void SetReceiver(Receiver which, fw::qt::FrameClient* client, QWidget* window = nullptr);
    // The receiver while it is open (wizard pages only while the document holds the wizard).
    fw::qt::FrameClient* OpenReceiver(Receiver which) const { return Open(which); }
    void SetMessageBoxHook(MessageBoxHook hook) { m_msgBoxHook = std::move(hook); }
    // The caption after the document's title: "<document> - <title>".
    void SetAppTitle(const std::string& title);
    // Opens a file dropped on the window.
    void SetFileDropHandler(std::function<void(const std::string&)> handler) {
        m_onDrop = std::move(handler);
    }
    // The document's command handlers, asked after the view.
    void SetDocumentCommands(fw::qt::CommandTarget* target) { m_documentCommands = target; }

    void SetStatusText(int pane, const std::string& text);
    void SetStatusText(int pane, unsigned stringId);
    void SetStatusTextByDevice(int equipType, const std::string& text);
    std::string StatusText(int pane) const;
    // The message pane says what the program does, under the busy cursor, while the returned
    // object lives: for work that keeps the event loop from painting.
    std::unique_ptr<fw::qt::BusyStatus> BusyStatusText(unsigned stringId);
    void StatusTimer(bool on);
    // The status bar's progress bar of long work.
    CStatusProgress& Progress() { return *m_progress; }
    // One tick of the status timer: the device panes show what the drivers report; nothing while
    // collecting.
    void OnStatusTimer();
    // The device panes as the drivers report them, a configured CMM that is not connected as "Not
    // connected", so no pane keeps the run's last step or the state of a line that is gone.
    void ShowDeviceStates();
    bool IsStatusTimerRunning() const;
    int IsCollectingData() const { return m_runs.Collecting() ? 1 : 0; }
    bool ViewsEnabled() const { return m_runs.ViewsEnabled(); }

    // The view the frame opens with, in place of the one it was made for; only until a view has
    // been made.
    void SetFirstView(unsigned viewId);
    // The view switch; does nothing for the view already shown.
    void OnChooseView(unsigned viewId);
    unsigned CurrentViewId() const { return m_currentViewId; }
    QWidget* CurrentView() const { return m_view; }
    // The toolbar, made now with the others when a staged start has not made it yet.
    QToolBar* ToolBar(CViewToolBars::Bar bar);
    // Makes the toolbars a staged start left for after the first picture; nothing once all are made.
    void CompleteToolBars();
    int ToolBarSwitch(CViewToolBars::Bar bar) const { return m_switches[size_t(bar)]; }
    // Writes the nine toolbar switches back into the settings (the destructor does it too).
    void StoreToolBarSwitches();
    QMenuBar* MainMenu() const;
    // Whether the data-collection menu stands in place of the main menu.
    bool ShowsDataCollectionMenu() const { return m_dataCollMenuShown; }

    // The handler of every private message and posted command.
    intptr_t OnMessage(const fw::Message& message);

    bool OnUpdateCommand(fw::qt::CommandUi& ui) override;
    bool OnCommand(unsigned id) override;

    // The folder browser of the Browse command and its arguments; replaced by tests.
    static std::vector<std::string> BrowseCommand(const std::string& folder);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateTitle();
    // Asks what closing needs asked and ends what the open wizards run; false when the frame stays.
    bool AgreeToClose();
    // The current view drives the machine through a move that closing must not cut short.
    bool ViewMovesTheMachine() const;
    // Makes the toolbars of which not made yet, docks each in its place and puts them where the saved
    // layout has them; a toolbar made now stays hidden, the others keep their state.
    void CreateToolBars(const CViewToolBars::Flags& which);
    void DockToolBar(CViewToolBars::Bar bar);
    // Shown or hidden by the switches and the current view.
    void ApplyToolBarSwitches();
    // False for a toolbar not made yet.
    bool IsToolBarShown(CViewToolBars::Bar bar) const;
    void CreateStatusBar();
    void CreateMenus();
    void ShowToolBarsForView(unsigned viewId);
    // Puts the view in the document area with the focus and its first update.
    void ShowView(QWidget* view);
    void UseDataCollectionMenu(bool on);
    void ToggleToolBar(CViewToolBars::Bar bar);
    void OnFileBrowse();
    void OnDataCollAbort();
    // The targets of the command chain: child window, view, document, frame, application.
    std::vector<fw::qt::CommandTarget*> CommandChain();

    fw::qt::FrameClient* ViewClient() const;
    intptr_t ToView(const fw::Message& message) const;
    // The receiver when its window exists; wizard pages only while the document holds the wizard.
    fw::qt::FrameClient* Open(Receiver which) const;
    // Passes the message to the view and the open receivers that subscribe to it.
    // True when a window that took the message ended its run as aborted.
    bool Deliver(const fw::Message& message) const;
    // To the one receiver when it is open and subscribes; false when it did not take the message.
    bool DeliverTo(Receiver which, const fw::Message& message, intptr_t* answer = nullptr) const;
    void RunStarted(unsigned viewId, const fw::Message& message);
    // finished: the run's end message carries the measured axis, which its receivers have stored.
    void RunEnded(unsigned viewId, const fw::Message& message, bool finished);
    void EndRunTexts();
    bool OnJogKey(const fw::Message& message);
    // The view menu's rule: views enabled, and the monitors need their devices.
    bool ViewAllowed(unsigned viewId) const;
    // A message without parameters or data.
    static fw::Message Plain(uint32_t id);

    CAppData& m_settings;
    COrvaneDoc& m_document;
    CEquipmentMgr* m_equipment;
    fw::qt::CommandTarget* m_app;

    QWidget* m_view = nullptr;
    // The runs and alignments going on, as their messages tell; the frame's views and menus follow.
    CRunActivity m_runs{m_equipment};
    std::array<int, CViewToolBars::kCount> m_switches{};
    unsigned m_currentViewId = 0;
    QStackedWidget* m_central = nullptr;
    QWidget* m_emptyArea = nullptr;

    std::array<QToolBar*, CViewToolBars::kCount> m_toolBars{};
    std::array<bool, CViewToolBars::kCount> m_docked{};
    // The toolbar layout the last session saved; empty when none was.
    QByteArray m_savedLayout;
    bool m_staged = false;
    std::array<QLabel*, 5> m_panes{};
    QMenuBar* m_menuBar = nullptr;
    std::vector<QMenu*> m_mainMenus;
    QMenu* m_dataCollMenu = nullptr;
    bool m_dataCollMenuShown = false;
    bool m_closeAsked = false;
    bool m_closeAgreed = false;
    // A close requested while the view moved the machine: watched until the move has ended, then
    // asked for again.
    QTimer m_closeAfterMove;
    QTimer m_statusTimer;
    std::unique_ptr<CStatusProgress> m_progress;

    std::map<unsigned, ViewFactory> m_viewFactories;
    std::array<fw::qt::FrameClient*, kReceiverCount> m_receivers{};
    std::array<QWidget*, kReceiverCount> m_receiverWindows{};
    MessageBoxHook m_msgBoxHook;
    fw::qt::CommandTarget* m_documentCommands = nullptr;
    std::function<void(const std::string&)> m_onDrop;
    std::string m_appTitle = "Orvane";
    fw::qt::QtMessageSink m_sink;
    std::unique_ptr<fw::qt::CommandRouter> m_commands;
};
