#pragma once

namespace testing_support {

// Keeps the whole test process away from the machine's printers, mail and desktop notices: the
// print system is asked at a server that is not there (so no printer is found, nor one the network
// announces, and a print becomes a PDF in the data folder's Prints folder), and the mail program
// and the desktop's notifier first on PATH are the test's own (FakeProgramPath's stand-ins).
// Called after UseFreshHome, whose folder holds them.
void HideMachineServices();

} // namespace testing_support
