/*
 * Finds the application the desktop uses for a file and builds the command that starts it.
 * MimeTypeOf picks a MIME type from the extension, and DefaultCommand looks that type up in the
 * XDG mimeapps.list files and the fallback caches. CommandOf reads the chosen desktop entry,
 * SplitExec breaks its Exec line into words, and Expand puts the file paths into those words. The
 * folders come from the XDG environment variables, which are read again on each lookup.
 */
#include "framework/core/FileAssociation.h"

#include "framework/core/Paths.h"
#include "framework/core/Process.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace fw {

namespace {

using Group = std::map<std::string, std::string>;
using KeyFile = std::map<std::string, Group>;

std::string Env(const char* name) {
    // An unset variable and an empty one both give an empty string.
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
}

std::string Trim(const std::string& s) {
    // A line of nothing but blanks trims to empty.
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty parts are dropped: "a;;b;" gives a and b, and an empty string gives no parts.
    while (start <= s.size()) {
        size_t end = s.find(sep, start);
        if (end == std::string::npos)
            end = s.size();
        if (end > start)
            parts.push_back(s.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The absolute folders of a search-path variable; relative entries are ignored, as the base
// directory rules ask.
std::vector<std::string> Folders(const char* variable, const std::string& fallback) {
    std::string value = Env(variable);
    if (value.empty())
        value = fallback;
    std::vector<std::string> folders;
    // Split drops empty entries, so f[0] always exists.
    for (const std::string& f : Split(value, ':'))
        if (f[0] == '/')
            folders.push_back(f);
    return folders;
}

std::string HomeFolder(const char* variable, const char* underHome) {
    const std::string value = Env(variable);
    // An unset, empty or relative value falls back to the named folder under the home folder, such
    // as .config when XDG_CONFIG_HOME is unset.
    return !value.empty() && value[0] == '/' ? value : Paths::Join(Paths::Home(), underHome);
}

std::vector<std::string> ConfigFolders() {
    // The user's folder comes before the system ones, which sets the precedence in which the lists
    // are searched.
    std::vector<std::string> f{HomeFolder("XDG_CONFIG_HOME", ".config")};
    for (const std::string& d : Folders("XDG_CONFIG_DIRS", "/etc/xdg"))
        f.push_back(d);
    return f;
}

std::vector<std::string> ApplicationFolders() {
    std::vector<std::string> f{Paths::Join(HomeFolder("XDG_DATA_HOME", ".local/share"), "applications")};
    for (const std::string& d : Folders("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        f.push_back(Paths::Join(d, "applications"));
    return f;
}

// A desktop key file: groups of key=value lines; comments and blank lines skipped, the first value
// of a key kept.
KeyFile ReadKeyFile(const std::string& path) {
    KeyFile file;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    Group* group = nullptr;
    while (std::getline(in, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // A group header without "]" leaves no current group, so its lines are skipped until
            // the next header; lines before any header are skipped too.
            group = close == std::string::npos ? nullptr : &file[line.substr(1, close - 1)];
            continue;
        }
        const size_t eq = line.find('=');
        if (group && eq != std::string::npos)
            group->emplace(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return file;
}

std::string Value(const KeyFile& file, const std::string& group, const std::string& key) {
    auto g = file.find(group);
    if (g == file.end())
        return {};
    auto k = g->second.find(key);
    return k == g->second.end() ? std::string() : k->second;
}

// The escapes of a desktop entry's string values.
std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            // An unknown escape keeps both the backslash and the character after it.
            out += '\\';
            out += s[i];
        }
    }
    return out;
}

// The mimeapps.list files in order of precedence, the desktop-specific ones of each folder first.
std::vector<std::string> MimeAppsLists() {
    std::vector<std::string> desktops;
    for (std::string d : Split(Env("XDG_CURRENT_DESKTOP"), ':')) {
        // Desktop names are lowercased, so GNOME looks for gnome-mimeapps.list.
        std::transform(d.begin(), d.end(), d.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        desktops.push_back(d);
    }
    std::vector<std::string> folders = ConfigFolders();
    for (const std::string& f : ApplicationFolders())
        folders.push_back(f);
    std::vector<std::string> lists;
    // Each folder's desktop-specific lists come before its plain list, and the config folders come
    // before the application folders.
    for (const std::string& folder : folders) {
        for (const std::string& d : desktops)
            lists.push_back(Paths::Join(folder, d + "-mimeapps.list"));
        lists.push_back(Paths::Join(folder, "mimeapps.list"));
    }
    return lists;
}

// The command of an installed, launchable application, or empty.
std::vector<std::string> CommandOf(const std::string& desktopId) {
    if (!Paths::IsSafeComponent(desktopId))
        return {};
    for (const std::string& folder : ApplicationFolders()) {
        const std::string path = Paths::Join(folder, desktopId);
        if (!Paths::Exists(path))
            continue;
        // The first entry of that id hides the others, launchable or not.
        const KeyFile entry = ReadKeyFile(path);
        const char* const kGroup = "Desktop Entry";
        if (Value(entry, kGroup, "Type") != "Application" || Value(entry, kGroup, "Hidden") == "true")
            return {};
        const std::string tryExec = Unescape(Value(entry, kGroup, "TryExec"));
        // TryExec names a program that must be found on the search path; when it is missing, the
        // application counts as not installed.
        if (!tryExec.empty() && Process::FindInPath(tryExec).empty())
            return {};
        return FileAssociation::SplitExec(Unescape(Value(entry, kGroup, "Exec")));
    }
    return {};
}

} // namespace

std::string FileAssociation::MimeTypeOf(const std::string& path) {
    static const std::pair<const char*, const char*> kTypes[] = {
        {".xls", "application/vnd.ms-excel"},
        {".txt", "text/plain"},
        {".csv", "text/csv"},
    };
    const size_t dot = path.rfind('.');
    // The dot must come after the last slash: "/data.v2/readme" has no extension, while "a.XLS"
    // matches ".xls" after lowercasing.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return {};
    std::string ext = path.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& [e, type] : kTypes)
        if (ext == e)
            return type;
    return {};
}

std::vector<std::string> FileAssociation::DefaultCommand(const std::string& mimeType) {
    // An empty type matches nothing.
    if (mimeType.empty())
        return {};
    std::vector<KeyFile> lists;
    for (const std::string& path : MimeAppsLists())
        if (Paths::Exists(path))
            lists.push_back(ReadKeyFile(path));
    std::set<std::string> removed;
    // Removals are gathered from every list before any lookup, so a removal in one file hides an
    // id that another file adds.
    for (const KeyFile& list : lists)
        for (const std::string& id : Split(Value(list, "Removed Associations", mimeType), ';'))
            removed.insert(id);

    // Gives the command of the first id in the ";" list that CommandOf can launch; ids with no
    // command are passed over instead of ending the search, and removed ids are skipped when
    // honourRemoved is set.
    auto first = [&](const std::string& ids, bool honourRemoved) -> std::vector<std::string> {
        for (const std::string& id : Split(ids, ';')) {
            if (honourRemoved && removed.count(id))
                continue;
            std::vector<std::string> command = CommandOf(id);
            if (!command.empty())
                return command;
        }
        return {};
    };
    // An explicit default wins even over a removed association of another file.
    for (const KeyFile& list : lists)
        if (auto command = first(Value(list, "Default Applications", mimeType), false); !command.empty())
            return command;
    // Added associations count only after every list's explicit defaults, and here a removed id is
    // skipped.
    for (const KeyFile& list : lists)
        if (auto command = first(Value(list, "Added Associations", mimeType), true); !command.empty())
            return command;
    // The older defaults list and the cache of what the installed applications declare.
    const std::pair<const char*, const char*> fallbacks[] = {{"defaults.list", "Default Applications"},
                                                             {"mimeinfo.cache", "MIME Cache"}};
    // Each fallback file is searched in every application folder before the next file is tried.
    for (const auto& [file, group] : fallbacks) {
        for (const std::string& folder : ApplicationFolders()) {
            const std::string path = Paths::Join(folder, file);
            if (!Paths::Exists(path))
                continue;
            if (auto command = first(Value(ReadKeyFile(path), group, mimeType), true); !command.empty())
                return command;
        }
    }
    return {};
}

std::vector<std::string> FileAssociation::Expand(const std::vector<std::string>& command,
                                                 const std::vector<std::string>& files) {
    std::vector<std::string> argv;
    bool placed = false;
    for (const std::string& arg : command) {
        // The files go in once, at the first file field code met, and later codes add nothing:
        // {"app","%F","%f"} with two files gives app followed by both files once.
        if (arg == "%f" || arg == "%F" || arg == "%u" || arg == "%U") {
            if (!placed)
                argv.insert(argv.end(), files.begin(), files.end());
            placed = true;
            continue;
        }
        std::string out;
        for (size_t i = 0; i < arg.size(); ++i) {
            if (arg[i] != '%' || i + 1 == arg.size()) {
                out += arg[i];
                continue;
            }
            // Within an argument "%%" becomes "%" and any other code is dropped, so "--name=%c"
            // gives "--name="; a lone "%" at the end stays.
            if (arg[++i] == '%')
                out += '%';
        }
        // An argument that was nothing but field codes (%i, %c, %k) goes away with them.
        if (!out.empty() || arg.empty())
            argv.push_back(out);
    }
    // A command with no file field code gets the files appended after its last argument.
    if (!placed)
        argv.insert(argv.end(), files.begin(), files.end());
    return argv;
}

std::vector<std::string> FileAssociation::SplitExec(const std::string& exec) {
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Inside double quotes a backslash takes the next character literally; outside quotes a
        // backslash is an ordinary character.
        if (quoted) {
            if (c == '"')
                quoted = false;
            else if (c == '\\' && i + 1 < exec.size())
                current += exec[++i];
            else
                current += c;
        } else if (c == ' ' || c == '\t' || c == '\n') {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else {
            // Set even for an opening quote, so "" yields an empty argument; the line app "my
            // file" %f gives app, my file and %f.
            inArg = true;
            if (c == '"')
                quoted = true;
            else
                current += c;
        }
    }
    if (inArg)
        args.push_back(current);
    return args;
}

} // namespace fw
