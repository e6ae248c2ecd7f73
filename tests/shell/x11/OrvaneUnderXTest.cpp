// The real program under a real X server: started with a document, found by its window title,
// closed as a window manager closes it; it ends with status 0 and has saved its settings.
#include "framework/core/Paths.h"
#include "framework/core/Process.h"
#include "screens/DemoDocument.h"
#include "tests/common/TestHome.h"
#include "tests/standins/cmmcontroller/StandinProgram.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Last: Xlib defines macros (None, Bool, Status) that other headers use as names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

std::string WindowTitle(Display* display, Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, utf8, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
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

// Runs the program on the document under the X server, closes its window as the operator does
// and gives the outcome.
void RunAndClose(const std::string& folder, const std::string& document, fw::Process::Result& result) {
    const char* program = std::getenv("ORVANE_PROGRAM");
    ASSERT_NE(program, nullptr);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr) << "no X server: run under xvfb-run";
    // The X libraries keep a few allocations to the end of the process; they are not ours.
    const std::string suppressions = folder + "/lsan.supp";
    std::ofstream(suppressions)
        << "leak:libdbus-1.so\nleak:libfontconfig.so\nleak:libX11.so\nleak:libxcb.so\n";
    setenv("LSAN_OPTIONS", ("suppressions=" + suppressions).c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);

    auto run = std::async(std::launch::async, [&] {
        return fw::Process::Run({program, document}, folder, 120000);
    });

    Window window = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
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
}

} // namespace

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
