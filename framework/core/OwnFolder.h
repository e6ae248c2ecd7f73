#pragma once

#include <string>
#include <vector>

namespace fw {

// A folder the program makes for its own files (hand-over files, scratch files, log overflow) inside
// a folder of the user's (the session's runtime folder, the cache folder). Someone who can write
// there must not be able to send those files elsewhere: each folder of the program's own is made
// and opened without following a link, must belong to this user and is kept at mode 0700.
class OwnFolder {
public:
    // base + "/" + names..., each name made when missing. base itself is the user's choice (it may
    // be a link) and is made with its parents when missing. Empty, with a text for the operator that
    // names the folder and the cause in error, when a name is taken by a link, by something that is no
    // folder or by another user's folder, when base can be changed by every user, or when the system
    // refuses a step.
    static std::string Make(const std::string& base, const std::vector<std::string>& names,
                            std::string* error = nullptr);

    // The texts of the refusals; %s is the folder.
    static constexpr const char* kLinkFormat =
        "%s is a link. Orvane keeps its own files only in a folder of its own and does not follow a "
        "link there; remove the link and try again.";
    static constexpr const char* kNotAFolderFormat =
        "%s is not a folder. Orvane keeps its own files there; move it out of the way and try again.";
    static constexpr const char* kOtherOwnerFormat =
        "The folder %s belongs to another user. Orvane keeps its own files only in a folder of its own; "
        "move it out of the way and try again.";
    static constexpr const char* kOpenToAllFormat =
        "Every user can change the folder %s, so Orvane makes no folder for its own files in it.";
};

} // namespace fw
