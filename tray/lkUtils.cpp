#include "lkUtils.h"

#include <vector>

#include "cfile.h"
#include "cpidl.h"
#include "handles.h"
#include "designator.h"
#include "shortcut.h"
#include "textbytes.h"
#include "traycore.h"

namespace {

constexpr DWORD kSectionNamesBytes = 16384;
constexpr DWORD kValueChars = 2048;

// A value as the profile functions read it: trimmed, unquoted, at most kValueChars - 1
// characters; the default when the key is missing.
std::string ReadValue(const std::string& file, const std::string& section, const char* key,
                      const std::string& defaultValue) {
    std::vector<char> buffer(kValueChars);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key, defaultValue.c_str(), buffer.data(),
                                                  kValueChars, file.c_str());
    return std::string(buffer.data(), length < kValueChars ? length : kValueChars - 1);
}

int ReadInteger(const std::string& file, const std::string& section, const char* key) {
    return ReadListInteger(ReadValue(file, section, key, std::string()));
}

TStringArray ReadSectionNames(const std::string& file) {
    std::vector<char> buffer(kSectionNamesBytes);
    const DWORD length = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buffer.data(), kSectionNamesBytes,
                                                  file.c_str());
    return SplitSectionNames(buffer.data(), length < kSectionNamesBytes ? length : kSectionNamesBytes);
}

// One section resolved: usable or not, and what it hands on.
struct Resolved {
    bool usable = false;
    int kind = kEntryFolderMenu;
    std::string programPath;
    std::string parameter;
    bool needsPidlPrefix = false;
};

// Type "lk": the "Parameter" value is a folder designator.
Resolved ResolveFolderMenu(const std::string& file, const std::string& section, UniqueIcon& icon) {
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
        UniqueIdList list(ShortcutToIdList(SfLinkPath(file, parsed.payload)));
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
Resolved ResolveProgram(const std::string& file, const std::string& section, UniqueIcon& icon) {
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
    // Drop any cached copy so the file is read as it stands on disk. (Wine reports
    // failure here although it flushes; the result says nothing we need.)
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, listFile.c_str());

    for (const std::string& section : ReadSectionNames(listFile)) {
        const std::string type = AsciiLowerCase(ReadValue(listFile, section, "Type", "lk"));
        std::string iconFile = ReadValue(listFile, section, "IconFile", std::string());
        int iconIndex = ReadInteger(listFile, section, "IconIndex");
        // Held here until the entry is handed over: a dropped entry's icon is destroyed.
        UniqueIcon icon(LoadExplicitIcon(iconFile, iconIndex));

        Resolved entry;
        if (type == "lk") {
            entry = ResolveFolderMenu(listFile, section, icon);
        } else if (type == "app") {
            entry = ResolveProgram(listFile, section, icon);
        }
        if (!entry.usable) continue;

        const std::string hint = ReadValue(listFile, section, "Hint", section);
        addEntry(entry.programPath, entry.parameter, hint, entry.kind, entry.needsPidlPrefix, icon.release());
    }
}
