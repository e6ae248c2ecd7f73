#pragma once

#include <string>
#include <string_view>

namespace fw {

// The fixed folders of the program (the places the original kept under C:\ and %ProgramFiles%).
namespace Paths {

std::string Home();
// $XDG_CONFIG_HOME, else ~/.config.
std::string ConfigHome();
// The default data folder "~/Orvane" and its standard subfolders.
std::string DataFolder();
std::string LogFolder();
std::string TemplateFolder();
std::string LaserConfigFolder();
// Hand-over and scratch files: a private per-user folder, "$XDG_RUNTIME_DIR/Orvane", else
// "~/.cache/Orvane/run", made on demand as an OwnFolder (mode 0700, no link followed). Empty, with
// the refusal for the operator in error, when it cannot be made safe.
std::string PrivateFolder(std::string* error = nullptr);
// Overflow of communication logs and the working folder of programs started for an export:
// "~/.cache/Orvane", made and checked the same way.
std::string TempFolder(std::string* error = nullptr);
// The program-files folder: the installed "share" folder beside the executable's "bin".
std::string ProgramFiles();
// The folder of terminal settings files ("$XDG_CONFIG_HOME/Orvane").
std::string WindowsFolder();
std::string ExecutableFolder();
// The folder of the executable or shared library that holds this address.
std::string ModuleFolder(const void* addressInModule);

// a + "/" + b, without doubling a separator.
std::string Join(std::string_view a, std::string_view b);
// Creates the folder and its parents; true when it exists afterwards. On failure error, when
// given, holds the system's error number of the step that failed.
bool MakeFolders(const std::string& path, unsigned mode = 0777, int* error = nullptr);
bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// The absolute path with every link and "." or ".." resolved; for a path that does not exist (yet),
// the absolute path of it as written.
std::string Canonical(const std::string& path);
// A path as a line of a menu, a title or a message: Latin-1, each control character (a line break
// in a file name) as "?", and the middle cut out to "..." when longer than maxChars.
std::string DisplayText(std::string_view path, size_t maxChars);

// True when a name taken from outside (a serial number, a base name) is one path component:
// not empty, no "/" or "\", not "." or "..", no ".." inside, no control characters.
bool IsSafeComponent(std::string_view name);

// A name taken from outside made one path component: "/", "\", control characters and every dot of
// a ".." become "_" ("12/345" gives "12_345"); empty stays empty. IsSafeComponent holds for the result.
std::string SafeComponent(std::string_view name);

// Records keep their texts as 8-bit Latin-1 while paths are the file system's UTF-8 bytes. A record's
// text becomes a file name through this one call: the name inside the folder, or empty when the
// text is not one plain file-name part.
std::string JoinRecordName(std::string_view folder, std::string_view latin1Name);
// The file-name part alone: the text's UTF-8 bytes, or empty when it is not one plain file-name part.
std::string RecordName(std::string_view latin1Name);
// The UTF-8 bytes of a Latin-1 text, and back (a character beyond Latin-1, or bytes that are not
// UTF-8, come back as "?" each).
std::string FromLatin1(std::string_view latin1);
std::string ToLatin1(std::string_view utf8);

} // namespace Paths

} // namespace fw
