#pragma once
// Resolving a folder designator under a program's rules (designator.h): decoding and
// testing a list's text form, reading a shortcut in "sflinks", asking the known-folder
// manager for a folder by name, parsing a class folder, expanding the environment's
// variables in a plain path and parsing or testing it, and the text larkspin is to be
// started with. Both programs resolve their designators here.
#include <windows.h>
#include <shlobj.h>

#include <string>

#include "designator.h"
#include "handles.h"

// The four display bits: a folder that carries any of them is not opened as a menu. A
// path designator that names one is refused, and a listed one gets no submenu.
constexpr ULONG kNotExpandableMask = SFGAO_LINK | SFGAO_SHARE | SFGAO_READONLY | SFGAO_HIDDEN;
static_assert(kNotExpandableMask == 0x000F0000, "exactly the four display bits");

// The folder that parses paths for TPathTest::ShellFolder (the desktop) and the window
// that owns whatever the parse shows; both borrowed. Not needed for other rules: a known
// or class folder takes the desktop from the shell when none is given.
struct TShellParse {
    IShellFolder* Folder = nullptr;
    HWND Owner = nullptr;
};

struct TResolvedFolder {
    // The plan the designator was resolved by; for a path with variables, Text is the
    // path that was tested (Expanded, unless the path exists as written).
    TDesignatorPlan Plan;
    // The designator names a folder by the rules.
    bool Resolved = false;
    // The folder's absolute list; null when not resolved, and for a path tested with
    // TPathTest::FolderExists (Plan.Text is then the folder's path).
    UniqueIdList List;
    // With TDesignatorRules::HandOn, once resolved: what larkspin is started with.
    std::string HandOn;
};

// Lists that are not kept are freed before it returns. Raises AppError when a shortcut
// is to be read and the shell link object can't be made or lacks an interface. Needs
// COM on the calling thread.
TResolvedFolder ResolveDesignator(const std::string& designator, const TDesignatorRules& rules,
                                  const TShellParse& parse = {});

// TPathTest::ShellFolder on its own: a new absolute list, owned by the caller, for a
// path that folder parses with S_OK as a folder without any of kNotExpandableMask; null
// otherwise and for a null folder.
LPITEMIDLIST ParseOpenableFolder(IShellFolder* folder, HWND owner, const std::string& path);

// True when path names an existing folder.
bool FolderExists(const std::string& path);

// The value of the process's environment variable name; false when it is not defined.
bool EnvironmentVariable(const std::string& name, std::string& value);
