#pragma once

#include <string>
#include <vector>

namespace fw {

// The program the desktop has registered to open a kind of file, found the freedesktop way: the
// default application of the file's MIME type in the mimeapps.list files of $XDG_CONFIG_HOME,
// $XDG_CONFIG_DIRS, $XDG_DATA_HOME/applications and $XDG_DATA_DIRS/applications (in that order),
// then the added associations there, then the defaults.list and mimeinfo.cache of the
// application folders; the application's desktop entry gives its command line.
class FileAssociation {
public:
    // The MIME type of a file name by its extension, for the kinds of file the program hands to
    // other programs; empty for any other.
    static std::string MimeTypeOf(const std::string& path);

    // The command line of the registered application, split into its arguments with its field
    // codes (%f, %U, ...) still in it; empty when no installed application is registered.
    static std::vector<std::string> DefaultCommand(const std::string& mimeType);

    // The argument list that opens the files with that command: the files stand in place of the
    // first file code (%f %F %u %U), or after the arguments when the command has none; the other
    // field codes are dropped and "%%" becomes "%".
    static std::vector<std::string> Expand(const std::vector<std::string>& command,
                                           const std::vector<std::string>& files);

    // Splits a desktop entry's Exec value into arguments (double quotes, backslash escapes).
    static std::vector<std::string> SplitExec(const std::string& exec);
};

} // namespace fw
