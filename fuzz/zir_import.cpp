// Feeds arbitrary text to the ZIR import: it may only ever succeed or fail with one of its own
// refusals, never crash, hang or let an exception out.
#include "document/TransAsciiOrvane.h"
#include "framework/core/AppContext.h"
#include "framework/core/Prompt.h"
#include "framework/core/StringTable.h"
#include "resources/StringIds.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers every box with its default button and shows nothing.
class SilentPrompt : public fw::Prompt {
public:
    int Ask(const std::string&, const std::string&, unsigned, unsigned) override { return 1; }
    bool Input(const std::string&, std::string&) override { return false; }
    std::unique_ptr<fw::WaitWindow> ShowWait(const std::string&) override { return nullptr; }
};

// Whether text is the form with each of its conversions ("%s", "%i", ...) standing for any text.
bool Fits(const std::string& form, const std::string& text) {
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] != '%') {
            pieces.back() += form[i];
            continue;
        }
        while (i + 1 < form.size() && !std::isalpha(static_cast<unsigned char>(form[i + 1])))
            ++i;
        ++i;
        pieces.emplace_back();
    }
    if (pieces.size() == 1)
        return text == pieces[0];
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    if (text.size() < first.size() + last.size() || text.compare(0, first.size(), first) != 0 ||
        text.compare(text.size() - last.size(), last.size(), last) != 0)
        return false;
    // Each piece between at its first place after the one before: the leftmost match is a match
    // whenever there is one.
    size_t at = first.size();
    const size_t end = text.size() - last.size();
    for (size_t k = 1; k + 1 < pieces.size(); ++k) {
        const size_t found = text.find(pieces[k], at);
        if (found == std::string::npos || found + pieces[k].size() > end)
            return false;
        at = found + pieces[k].size();
    }
    return true;
}

// Every refusal of the import, as the string table words it; all but the end of the file may
// stand after the place of the line and field it names.
bool IsRefusal(const std::string& detail) {
    const std::string place = fw::LoadString(ids::kStrZirPlace);
    for (unsigned id : {ids::kStrFileNoData, ids::kStrWrongFileFormat, ids::kStrNoParameterFound,
                        ids::kStrCorruptDataFile, ids::kStrCmmTypeNotSupported, ids::kStrZirNotANumber,
                        ids::kStrZirNotAWholeNumber, ids::kStrZirZeroIncrement, ids::kStrZirOutsideRange}) {
        const std::string form = fw::LoadString(id);
        if (form.empty())
            abort(); // a text the table does not hold
        if (Fits(form, detail) || Fits(place + form, detail))
            return true;
    }
    return false;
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
        const std::string head =
            fw::LoadString(ids::kStrError) + ": " + CTransAsciiOrvane::kImporting + "\n\n" + path + "\n\n";
        if (error.compare(0, head.size(), head) != 0 || !IsRefusal(error.substr(head.size())))
            abort();
    }
    return 0;
}
