#include "standins/cmmcontroller/StandinOptions.h"

namespace cmm_standin {

bool StandinOptions::Parse(const std::vector<std::string>& args, StandinOptions& options,
                           std::string& error) {
    options = StandinOptions();
    bool haveKind = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--link" || a == "--log") {
            if (i + 1 == args.size() || args[i + 1].empty()) {
                error = a + " needs a path";
                return false;
            }
            (a == "--link" ? options.link : options.log) = args[++i];
        } else if ((a == "kavor" || a == "brenmoor") && !haveKind) {
            options.kind = a == "kavor" ? Kind::Kavor : Kind::Brenmoor;
            haveKind = true;
        } else {
            error = "unexpected argument \"" + a + "\"";
            return false;
        }
    }
    if (!haveKind) {
        error = "say which controller to play: kavor or brenmoor";
        return false;
    }
    return true;
}

} // namespace cmm_standin
