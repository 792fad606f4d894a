#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>

// The target of the shortcut file at path (UTF-8) as a new absolute list owned by the
// caller, or null when the file can't be loaded, has no target list or its target list
// is cut or damaged. Reads the file only. Raises AppError when the shell link object
// can't be made or lacks IShellLinkW or IPersistFile. Needs COM on the calling thread.
LPITEMIDLIST ShortcutToIdList(const std::string& path);
