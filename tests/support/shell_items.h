#pragma once
// Shell items for tests under Wine: one COM apartment for the test process with the
// allocator spy and the desktop folder, lists parsed from paths and parsing names, My
// Computer, and shortcut files written through the shell link object.
#include <windows.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

#include "cpidl.h"

// My Computer's list in its text form, and its parsing name.
constexpr char kMyComputerText[] = "1F50E04FD020EA3A6910A2D808002B30309D";
constexpr wchar_t kMyComputerName[] = L"::{20D04FE0-3AEA-1069-A2D8-08002B30309D}";

// The desktop folder, taken when the test process starts and kept to its end.
IShellFolder* TestDesktop();

// The absolute list of a path or a parsing name (UTF-16, or UTF-8), parsed by the
// desktop; null unless the desktop answers S_OK.
PIDLIST_ABSOLUTE ParseName(const std::wstring& name);
PIDLIST_ABSOLUTE ParseName(const std::string& name);
PIDLIST_ABSOLUTE MyComputerList();
PIDLIST_ABSOLUTE ControlPanelList();

// The parsing name that the desktop gives an absolute list (a path for a file-system
// item), as ANSI text; empty when it gives none.
std::string ParsingNameOf(PCIDLIST_ABSOLUTE list);

// The bytes of a list, terminator included; empty for null.
std::vector<BYTE> ListBytes(LPCITEMIDLIST list);

// Writes a shortcut file through the shell link object: setTarget gives the link its
// target (or none), or the target is a list, or a path given to SetPath. Paths in UTF-8
// where they are std::string.
void WriteShortcut(const std::wstring& path, const std::function<void(IShellLinkW*)>& setTarget);
void WriteShortcut(const std::string& path, PCIDLIST_ABSOLUTE target);
void WriteShortcutToPath(const std::string& path, const std::string& target);
