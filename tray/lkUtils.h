#pragma once
// The list file "nimbeck.lst" and the rules that turn each of its sections into a
// usable entry: kind, program, parameter and small icon.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>

// Called once per usable entry, in file order. programPath is used for programs only;
// parameter is the designator (without its "pidl:" when needsPidlPrefix is set) or the
// program's parameters. The icon (0 for none) passes to the callee, which destroys it.
using TTrayEntryCallback =
    std::function<void(const std::string& programPath, const std::string& parameter, const std::string& hint,
                       int kind, bool needsPidlPrefix, HICON icon)>;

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
