#include "lkUtils.h"

#include <utility>

#include "cfile.h"
#include "cpidl.h"
#include "listfile.h"
#include "resolver.h"
#include "textbytes.h"

namespace {

// A value as the profile functions read it: trimmed, unquoted, at most 2,047 units;
// the default when the key is missing.
std::string ReadValue(const TListFile& file, const std::string& section, const char* key,
                      const std::string& defaultValue) {
    return file.ReadString(section, key, defaultValue);
}

int ReadInteger(const TListFile& file, const std::string& section, const char* key) {
    return ReadListInteger(ReadValue(file, section, key, std::string()));
}

// Type "lk": the "Parameter" value is a folder designator, resolved by the tray's rules
// ("sflinks" beside listFile). False when it names no folder.
bool ResolveFolderMenu(const TListFile& file, const std::string& listFile, const std::string& section,
                       TTrayEntry& entry) {
    const TResolvedFolder folder =
        ResolveDesignator(ReadValue(file, section, "Parameter", std::string()), TrayEntryRules(listFile));
    if (!folder.Resolved) return false;
    entry.Target = folder.HandOn;
    // The icon of the list that a list's text, a shortcut, a known folder or a class
    // names; a path has its folder's (the path as tested, its variables expanded).
    if (folder.List) {
        entry.Icon.reset(IconForIdList(folder.List.get(), entry.Icon.release()));
    } else {
        entry.Icon.reset(IconForFolder(folder.Plan.Text, entry.Icon.release()));
    }
    return true;
}

// Type "app": the "Filename" value names the program. False when it is not found.
bool ResolveProgram(const TListFile& file, const std::string& section, TTrayEntry& entry) {
    entry.Target = FindProgram(ReadValue(file, section, "Filename", std::string()));
    if (entry.Target.empty()) return false;
    entry.Parameter = ReadValue(file, section, "Parameter", std::string());
    entry.Icon.reset(IconForProgram(entry.Target, entry.Icon.release()));
    return true;
}

}  // namespace

HICON LoadExplicitIcon(std::string& iconFile, int& iconIndex) {
    HICON icon = ExtractSmallIcon(iconFile, iconIndex);
    if (icon == nullptr) {
        iconFile.clear();
        iconIndex = 0;
    }
    return icon;
}

// The shell's own icons are asked for small, unless the notification area shows larger
// ones than that; the tray component then fits them to its size.
HICON IconForIdList(LPCITEMIDLIST list, HICON icon) {
    return icon != nullptr ? icon : GetIdListIcon(list, ShellSmallIconsFitTray());
}

HICON IconForFolder(const std::string& path, HICON icon) {
    return icon != nullptr ? icon : GetPathIcon(path, ShellSmallIconsFitTray());
}

HICON IconForProgram(const std::string& path, HICON icon) {
    return icon != nullptr ? icon : GetPathIcon(path, ShellSmallIconsFitTray());
}

void ReadTrayList(const std::string& listFile, const TTrayEntryCallback& addEntry) {
    // Opening drops any cached copy, so that the file is read as it stands on disk, in
    // whichever of its encodings it was saved.
    const TListFile list(listFile);

    for (const std::string& section : list.ReadSections()) {
        const std::string type = AsciiLowerCase(ReadValue(list, section, "Type", "lk"));
        std::string iconFile = ReadValue(list, section, "IconFile", std::string());
        int iconIndex = ReadInteger(list, section, "IconIndex");
        TTrayEntry entry;
        // Held by the entry until it is handed over: a dropped entry's icon is destroyed.
        entry.Icon.reset(LoadExplicitIcon(iconFile, iconIndex));

        bool usable = false;
        if (type == "lk") {
            entry.Kind = TEntryKind::FolderMenu;
            usable = ResolveFolderMenu(list, listFile, section, entry);
        } else if (type == "app") {
            entry.Kind = TEntryKind::Program;
            usable = ResolveProgram(list, section, entry);
        }
        if (!usable) continue;

        entry.Hint = ReadValue(list, section, "Hint", section);
        addEntry(std::move(entry));
    }
}
