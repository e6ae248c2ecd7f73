// The real program under a real X server and its window manager: started with a document, found by
// its window title, driven with the operator's keys and closed as a window manager closes it.
#include "framework/core/ComponentStore.h"
#include "framework/core/FileIO.h"
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "screens/DemoDocument.h"
#include "tests/common/TestHome.h"
#include "tests/standins/cmmcontroller/StandinProgram.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// A window may go between the query that lists it and the one that reads it; Xlib's own handler
// would end the test for that.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A property of the window as items of its format (8-bit characters, or 32-bit values as longs).
template <class Item>
std::vector<Item> Property(Display* display, Window window, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type, &actual,
                           &format, &count, &after, &data) == Success &&
        data) {
        items.assign(reinterpret_cast<const Item*>(data), reinterpret_cast<const Item*>(data) + count);
        XFree(data);
    }
    return items;
}

std::string WindowTitle(Display* display, Window window) {
    const std::vector<char> title =
        Property<char>(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    return std::string(title.begin(), title.end());
}

// The first window below root whose title is the text, or 0.
Window FindWindow(Display* display, Window root, const std::string& title) {
    if (WindowTitle(display, root) == title)
        return root;
    Window parent = 0, rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = FindWindow(display, children[i], title);
    if (children)
        XFree(children);
    return found;
}

// What a window manager sends when the operator closes the window.
void AskToClose(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// How long an instance may run at most: only a program that never ends is stopped by it, as a
// loaded machine may take minutes for what an idle one does in seconds.
constexpr int kLifetimeBoundMs = 600000;

// The sanitizers of the program's runs write their reports into files in the folder, with no
// suppression but the program's own: a run that ends clean leaves none.
void ReportSanitizersTo(const std::string& folder) {
    static const std::string asan = std::getenv("ASAN_OPTIONS") ? std::getenv("ASAN_OPTIONS") : "";
    static const std::string ubsan = std::getenv("UBSAN_OPTIONS") ? std::getenv("UBSAN_OPTIONS") : "";
    const std::string logPath = "log_path=" + folder + "/sanitizer";
    setenv("ASAN_OPTIONS", (asan.empty() ? logPath : asan + ":" + logPath).c_str(), 1);
    setenv("UBSAN_OPTIONS", (ubsan.empty() ? logPath : ubsan + ":" + logPath).c_str(), 1);
}

std::string SanitizerReports(const std::string& folder) {
    std::string reports;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("sanitizer.", 0) == 0)
            reports += ReadText(entry.path().string());
    return reports;
}

// Runs the program on the document under the X server, closes its window as the operator does
// and gives the outcome.
void RunAndClose(const std::string& folder, const std::string& document, fw::Process::Result& result) {
    const char* program = std::getenv("ORVANE_PROGRAM");
    ASSERT_NE(program, nullptr);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X server: run under xvfb-run";
    XSetErrorHandler(IgnoreXError);
    ReportSanitizersTo(folder);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    auto run = std::async(std::launch::async, [&] {
        return fw::Process::Run({program, document}, folder, kLifetimeBoundMs);
    });

    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(300);
    while (!window && std::chrono::steady_clock::now() < deadline) {
        window = FindWindow(display, DefaultRootWindow(display), "Demo - Trelmark Metrology - Orvane");
        if (!window)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_NE(window, 0u) << "no Orvane window with the document's title";
    // Past the splash's first seconds the window is fully up.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (window)
        AskToClose(display, window);

    result = run.get();
    XCloseDisplay(display);
    ASSERT_TRUE(result.started) << result.errorText;
    ASSERT_TRUE(result.finished) << "Orvane did not end after its window was closed";
    EXPECT_EQ(SanitizerReports(folder), "") << "the program's run ends without a sanitizer's report";
}

constexpr const char* kDemoTitle = "Demo - Trelmark Metrology - Orvane";

bool WaitFor(const std::function<bool()>& condition, int seconds = 300) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool IsSplash(Display* display, Window window) {
    const Atom splash = XInternAtom(display, "_NET_WM_WINDOW_TYPE_SPLASH", False);
    const std::vector<Atom> types = Property<Atom>(display, window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    return std::find(types.begin(), types.end(), splash) != types.end();
}

// Every window below root on the screen that matches.
void Collect(Display* display, Window root, const std::function<bool(Window)>& matches,
             std::vector<Window>& out) {
    if (matches(root))
        out.push_back(root);
    Window parent = 0, rootReturn = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, root, &rootReturn, &parent, &children, &count))
        return;
    for (unsigned int i = 0; i < count; ++i)
        Collect(display, children[i], matches, out);
    if (children)
        XFree(children);
}

std::vector<Window> Shown(Display* display, const std::function<bool(Window)>& matches) {
    std::vector<Window> found;
    Collect(
        display, DefaultRootWindow(display), [&](Window w) { return Viewable(display, w) && matches(w); },
        found);
    return found;
}

// The program's message boxes carry its name; so does the splash, which is none.
std::vector<Window> MessageBoxes(Display* display) {
    return Shown(display,
                 [&](Window w) { return WindowTitle(display, w) == "Orvane" && !IsSplash(display, w); });
}

// The operator's keys, through the window manager's focus.
void Keys(Window window, const std::string& keys) {
    ASSERT_TRUE(fw::Process::Run({"xdotool", "windowactivate", "--sync", std::to_string(window)}, {}, 20000)
                    .finished);
    ASSERT_TRUE(fw::Process::Run({"xdotool", "key", "--clearmodifiers", keys}, {}, 20000).finished);
}

// One running instance of the program, on its own configuration folder.
class Instance {
public:
    Instance(Display* display, const std::string& document, const std::string& config) : m_display(display) {
        const char* program = std::getenv("ORVANE_PROGRAM");
        EXPECT_NE(program, nullptr);
        // Read by the program as it starts; the next instance is started only once this one is up.
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        m_settings = config + "/Trelmark/Orvane.conf";
        m_run = std::async(std::launch::async, [program, document] {
            return fw::Process::Run({program ? program : "Orvane", document}, {}, kLifetimeBoundMs);
        });
    }
    // Its main window: one with the document's title that no instance before it has.
    bool WaitForWindow(const std::vector<Window>& others = {}) {
        return WaitFor([&] {
            for (Window w :
                 Shown(m_display, [&](Window w) { return WindowTitle(m_display, w) == kDemoTitle; }))
                if (std::find(others.begin(), others.end(), w) == others.end())
                    m_window = w;
            return m_window != 0;
        });
    }
    // The splash comes up once the window is painted, right after the settings are saved; the
    // operator's first key closes it.
    void DismissSplash() {
        ASSERT_TRUE(WaitFor([&] { return fw::Paths::Exists(m_settings); })) << "the window was never painted";
        ASSERT_TRUE(WaitFor([&] {
            if (Shown(m_display, [&](Window w) { return IsSplash(m_display, w); }).empty())
                return true;
            Keys(m_window, "Escape");
            return false;
        }));
    }
    // A test that stopped half-way still ends the program.
    ~Instance() {
        if (m_run.valid())
            Close();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;
    fw::Process::Result Close() {
        if (m_window)
            AskToClose(m_display, m_window);
        return m_run.get();
    }
    Window window() const { return m_window; }

private:
    Display* m_display;
    std::string m_settings;
    std::future<fw::Process::Result> m_run;
    Window m_window = 0;
};

class OrvaneDriven : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(fw::Process::FindInPath("xdotool").empty()) << "scripts/deps installs xdotool";
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr) << "no X server: run under xvfb-run";
        XSetErrorHandler(IgnoreXError);
        folder = testing_support::MakeTempFolder("x11driven");
        ReportSanitizersTo(folder);
        document = folder + "/Demo.ovd";
        ASSERT_TRUE(CDemoDocument::Write(document));
    }
    void TearDown() override {
        EXPECT_EQ(SanitizerReports(folder), "") << "every instance ends without a sanitizer's report";
        if (m_display)
            XCloseDisplay(m_display);
        setenv("XDG_CONFIG_HOME", (testing_support::FreshHome() + "/.config").c_str(), 1);
    }

    Display* m_display = nullptr;
    std::string folder;
    std::string document;
};

} // namespace

TEST_F(OrvaneDriven, ASaveOverTheFileAnotherInstanceSavedAsksFirst) {
    Instance first(m_display, document, folder + "/first");
    ASSERT_TRUE(first.WaitForWindow());
    ASSERT_NO_FATAL_FAILURE(first.DismissSplash());
    Instance second(m_display, document, folder + "/second");
    ASSERT_TRUE(second.WaitForWindow({first.window()}));
    ASSERT_NO_FATAL_FAILURE(second.DismissSplash());

    // The first instance saves the document both have open.
    const fw::FileStamp opened = fw::FileStamp::Of(document);
    ASSERT_NO_FATAL_FAILURE(Keys(first.window(), "ctrl+s"));
    ASSERT_TRUE(WaitFor([&] { return fw::FileStamp::Of(document) != opened; }));
    const fw::FileStamp firstSaved = fw::FileStamp::Of(document);
    EXPECT_TRUE(MessageBoxes(m_display).empty()) << "nobody else had written the file";

    // The second saves too: it asks before it writes over what the first one saved.
    ASSERT_NO_FATAL_FAILURE(Keys(second.window(), "ctrl+s"));
    ASSERT_TRUE(WaitFor(
        [&] { return !MessageBoxes(m_display).empty() || fw::FileStamp::Of(document) != firstSaved; }));
    const std::vector<Window> asked = MessageBoxes(m_display);
    ASSERT_EQ(asked.size(), 1u) << "the second instance saved without a word";
    EXPECT_EQ(fw::FileStamp::Of(document), firstSaved);
    // Cancel: both saves are as they were.
    ASSERT_NO_FATAL_FAILURE(Keys(asked[0], "Escape"));
    ASSERT_TRUE(WaitFor([&] { return MessageBoxes(m_display).empty(); }));
    EXPECT_EQ(fw::FileStamp::Of(document), firstSaved);

    const fw::Process::Result secondEnd = second.Close();
    const fw::Process::Result firstEnd = first.Close();
    EXPECT_TRUE(secondEnd.finished && secondEnd.exitCode == 0) << secondEnd.exitCode;
    EXPECT_TRUE(firstEnd.finished && firstEnd.exitCode == 0) << firstEnd.exitCode;
}

TEST_F(OrvaneDriven, ADamagedComponentStoreIsSetAsideAndMadeAnewAtStartAndThatIsToldOnce) {
    const std::string config = folder + "/config";
    const std::string store = config + "/Trelmark/Components.conf";
    ASSERT_TRUE(fw::Paths::MakeFolders(config + "/Trelmark"));
    const std::string damage("\x8b\x03[TKVolcomp\x00\xff=\n\x01", 16);
    ASSERT_TRUE(fw::WriteFileAtomic(store, damage));

    {
        Instance orvane(m_display, document, config);
        // The repair is told before the main window comes up.
        std::vector<Window> told;
        ASSERT_TRUE(WaitFor([&] {
            told = MessageBoxes(m_display);
            return !told.empty();
        }));
        EXPECT_TRUE(
            Shown(m_display, [&](Window w) { return WindowTitle(m_display, w) == kDemoTitle; }).empty());
        ASSERT_NO_FATAL_FAILURE(Keys(told[0], "Return"));
        ASSERT_TRUE(orvane.WaitForWindow());
        ASSERT_NO_FATAL_FAILURE(orvane.DismissSplash());
        const fw::Process::Result end = orvane.Close();
        EXPECT_TRUE(end.finished && end.exitCode == 0) << end.exitCode;
    }
    // Made anew with the program's own map converter, the damaged one kept beside it.
    fw::ComponentStore::Keys keys;
    ASSERT_TRUE(fw::ComponentStore(store).Read(keys));
    const auto classId = fw::ComponentStore::Find(keys, "TKVolcomp.Volcomp\\CLSID", "");
    ASSERT_TRUE(classId);
    const std::string lib = fw::Paths::Canonical(
        fw::Paths::Join(std::string(std::getenv("ORVANE_PROGRAM"))
                            .substr(0, std::string(std::getenv("ORVANE_PROGRAM")).rfind('/')),
                        "../lib/TKVolcomp.so"));
    EXPECT_EQ(fw::ComponentStore::Find(keys, "CLSID\\" + *classId + "\\InprocServer32", "").value_or(""),
              lib);
    std::string aside;
    for (const auto& entry : std::filesystem::directory_iterator(config + "/Trelmark"))
        if (entry.path().filename().string().rfind("Components.conf.unreadable-", 0) == 0)
            aside = entry.path().string();
    ASSERT_FALSE(aside.empty());
    std::vector<uint8_t> kept;
    ASSERT_TRUE(fw::ReadFileBytes(aside, kept));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), damage);

    // The next start has nothing to repair: the main window comes up without a box before it.
    Instance again(m_display, document, config);
    ASSERT_TRUE(again.WaitForWindow());
    EXPECT_TRUE(MessageBoxes(m_display).empty());
    ASSERT_NO_FATAL_FAILURE(again.DismissSplash());
    const fw::Process::Result end = again.Close();
    EXPECT_TRUE(end.finished && end.exitCode == 0) << end.exitCode;
}

TEST(OrvaneUnderX, StartsWithADocumentClosesWithStatusZeroAndSavesItsSettings) {
    const std::string folder = testing_support::MakeTempFolder("x11");
    const std::string document = folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(document));
    fw::Process::Result result;
    ASSERT_NO_FATAL_FAILURE(RunAndClose(folder, document, result));
    EXPECT_EQ(result.exitCode, 0);

    const std::string settings = ReadText(testing_support::FreshHome() + "/.config/Trelmark/Orvane.conf");
    EXPECT_THAT(settings, testing::HasSubstr("[Defaults]"));
    EXPECT_THAT(settings, testing::HasSubstr("GraphTreeWidth=120"));
    EXPECT_THAT(settings, testing::HasSubstr("EnableToolBarImpExp=0"));
    EXPECT_THAT(settings, testing::HasSubstr("File1=" + document));
}

// The controller stand-in mapped through "Ports" as its README says: the program connects its
// Kavor driver to it at start and ends the session when it closes.
TEST(OrvaneUnderX, TakesTheControllerStandinOnItsMappedPort) {
    const char* standin = std::getenv("ORVANE_CONTROLLER_STANDIN");
    ASSERT_NE(standin, nullptr);
    const std::string folder = testing_support::MakeTempFolder("x11controller");
    const std::string document = folder + "/Demo.ovd";
    ASSERT_TRUE(CDemoDocument::Write(document));
    standin_test::StandinProgram controller(standin, "kavor", folder);
    ASSERT_EQ(controller.Announcement().rfind("Kavor controller on ", 0), 0u);
    const std::string config = testing_support::FreshHome() + "/.config/Trelmark";
    fw::Paths::MakeFolders(config);
    std::ofstream(config + "/Orvane.conf")
        << "[Defaults]\nCommPortEquipType1=5\n\n[Ports]\nCOM5=" << controller.link << "\n";

    fw::Process::Result result;
    ASSERT_NO_FATAL_FAILURE(RunAndClose(folder, document, result));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(controller.Stop(), 0);
    const std::string log = ReadText(controller.log);
    EXPECT_THAT(log, testing::HasSubstr("\\x0E\n")) << "the driver opened its session";
    EXPECT_THAT(log, testing::HasSubstr("SHOW X_SENS\n"));
    EXPECT_THAT(log, testing::EndsWith("\\x05\n")) << "the session ends with the program";
    EXPECT_THAT(ReadText(config + "/Orvane.conf"), testing::HasSubstr("CommPortEquipType1=5"));
}
