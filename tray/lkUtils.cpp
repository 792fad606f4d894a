#include "lkUtils.h"

#include "cfile.h"
#include "cpidl.h"
#include "designator.h"
#include "handles.h"
#include "listfile.h"
#include "shortcut.h"
#include "textbytes.h"
#include "traycore.h"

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

// One section resolved: usable or not, and what it hands on.
struct Resolved {
    bool usable = false;
    int kind = kEntryFolderMenu;
    std::string programPath;
    std::string parameter;
    bool needsPidlPrefix = false;
};

// Type "lk": the "Parameter" value is a folder designator; "sf:" names a shortcut in the
// "sflinks" folder beside listFile.
Resolved ResolveFolderMenu(const TListFile& file, const std::string& listFile, const std::string& section,
                           UniqueIcon& icon) {
    Resolved entry;
    const std::string designator = ReadValue(file, section, "Parameter", std::string());
    const Designator parsed = ParseDesignator(designator);
    switch (parsed.kind) {
        case DesignatorKind::IdList: {
            UniqueIdList list(TextToIdList(parsed.payload));
            if (list && IsValidIdList(list.get())) {
                entry.usable = true;
                icon.reset(IconForIdList(list.get(), icon.release()));
            }
            entry.parameter = parsed.payload;
            entry.needsPidlPrefix = true;
            break;
        }
        case DesignatorKind::Shortcut: {
            UniqueIdList list(ShortcutToIdList(SfLinkPath(listFile, parsed.payload)));
            if (list && IsValidIdList(list.get())) {
                entry.usable = true;
                entry.parameter = IdListToText(list.get());
                icon.reset(IconForIdList(list.get(), icon.release()));
            }
            entry.needsPidlPrefix = true;
            break;
        }
        case DesignatorKind::Path:
            if (FolderExists(designator)) {
                entry.usable = true;
                icon.reset(IconForFolder(designator, icon.release()));
            }
            entry.parameter = designator;
            break;
    }
    return entry;
}

// Type "app": the "Filename" value names the program.
Resolved ResolveProgram(const TListFile& file, const std::string& section, UniqueIcon& icon) {
    Resolved entry;
    entry.kind = kEntryProgram;
    entry.programPath = FindProgram(ReadValue(file, section, "Filename", std::string()));
    if (!entry.programPath.empty()) {
        entry.usable = true;
        entry.parameter = ReadValue(file, section, "Parameter", std::string());
        icon.reset(IconForProgram(entry.programPath, icon.release()));
    }
    return entry;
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
        // Held here until the entry is handed over: a dropped entry's icon is destroyed.
        UniqueIcon icon(LoadExplicitIcon(iconFile, iconIndex));

        Resolved entry;
        if (type == "lk") {
            entry = ResolveFolderMenu(list, listFile, section, icon);
        } else if (type == "app") {
            entry = ResolveProgram(list, section, icon);
        }
        if (!entry.usable) continue;

        const std::string hint = ReadValue(list, section, "Hint", section);
        addEntry(entry.programPath, entry.parameter, hint, entry.kind, entry.needsPidlPrefix, icon.release());
    }
}
