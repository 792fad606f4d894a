#pragma once
// The list file "nimbeck.lst" and the rules that turn each of its sections into a
// usable entry: kind, program, parameter and small icon.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

#include "handles.h"
#include "traycore.h"

// One usable entry, as the list reader hands it to the tray form.
struct TTrayEntry {
    TEntryKind Kind = TEntryKind::FolderMenu;
    // A folder menu: the designator larkspin is started with ("pidl:" and a list's text
    // form, or a folder path). A program: its full path as found.
    std::string Target;
    // A program: its "Parameter" value. Empty for a folder menu.
    std::string Parameter;
    // The entry's small icon, or none.
    UniqueIcon Icon;
    // The tooltip: "Hint", or the section name when the key is missing.
    std::string Hint;
};

// Called once per usable entry, in file order; the entry, its icon with it, passes to
// the callee.
using TTrayEntryCallback = std::function<void(TTrayEntry entry)>;

// Reads the list file section by section and hands every usable entry to addEntry, its
// texts in UTF-8 whichever encoding the file was saved in (TListFile). A missing file
// has no sections. AppError (a list file that exists but can't be read, a UTF-8 one too
// large to read, a registry value of the wrong type, a shell link object that can't be
// made) ends the reading; entries handed over stay handed over.
void ReadTrayList(const std::string& listFile, const TTrayEntryCallback& addEntry);

// The explicit icon that IconFile and IconIndex name, owned by the caller; when there is
// none, 0, and iconFile becomes empty and iconIndex 0.
HICON LoadExplicitIcon(std::string& iconFile, int& iconIndex);

// Each gives icon when it is not 0, otherwise the shell's small icon of the item.
HICON IconForIdList(LPCITEMIDLIST list, HICON icon);
HICON IconForFolder(const std::string& path, HICON icon);
HICON IconForProgram(const std::string& path, HICON icon);
