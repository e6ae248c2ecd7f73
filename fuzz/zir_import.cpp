// Feeds arbitrary text to the ZIR import: it may only ever succeed or fail with one of its own
// messages, never crash, hang or let an exception out.
#include "document/TransAsciiOrvane.h"
#include "framework/core/AppContext.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Answers every box with its default button and shows nothing.
class SilentPrompt : public fw::Prompt {
public:
    int Ask(const std::string&, const std::string&, unsigned, unsigned) override { return 1; }
    bool Input(const std::string&, std::string&) override { return false; }
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string&) override { return nullptr; }
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentPrompt prompt;
    static fw::ScopedContext context([] {
        fw::AppContext c;
        c.prompt = &prompt;
        return c;
    }());

    // The file lives in memory; the import opens it by its path like any other.
    const int fd = memfd_create("zir", MFD_CLOEXEC);
    if (fd < 0)
        abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        if (n <= 0)
            abort();
        done += size_t(n);
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    CTransAsciiOrvane translator;
    const bool ok = translator.ImportAsciiData(path);
    close(fd);

    const std::string& error = translator.GetErrorText();
    if (ok != error.empty())
        abort();
    if (!ok) {
        const std::string head = "Error: Importing ASCII data file\n\n" + path + "\n\n";
        bool known = false;
        for (unsigned id : {63080u, 63081u, 63082u, 63085u, 63086u})
            known = known || EndsWith(error, fw::LoadString(id));
        // A field that is not a number, or an increment of 0, is named with its line, and nothing
        // is imported.
        for (const char* refusal : {"is not a finite number.\nNothing was imported.",
                                    "is not a whole number.\nNothing was imported.",
                                    "a run steps by an increment other than 0.\nNothing was imported."})
            known = known || EndsWith(error, refusal);
        if (error.compare(0, head.size(), head) != 0 || !known)
            abort();
    }
    return 0;
}
