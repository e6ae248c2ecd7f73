#include "tests/common/MachineServices.h"

#include "tests/common/FakeProgram.h"
#include "tests/common/TestHome.h"

#include <cstdlib>
#include <string>

namespace testing_support {

void HideMachineServices() {
    // A CUPS server name starting with "/" is a local socket; none is there, so every question to
    // the print system finds no printer, and a queue named by the variables below is never asked.
    setenv("CUPS_SERVER", (FreshHome() + "/no-print-server").c_str(), 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    // The print system looks for network printers through avahi on the system bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", ("unix:path=" + FreshHome() + "/no-system-bus").c_str(), 1);
    const std::string programs = MakeTempFolder("machine-programs");
    FakeProgramPath::InstallMachineStandIns(programs);
    const char* path = std::getenv("PATH");
    setenv("PATH", (programs + ":" + (path && *path ? path : "/usr/bin:/bin")).c_str(), 1);
}

} // namespace testing_support
