#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>

// The target of a shortcut file as a new absolute list owned by the caller, or null
// when the file can't be loaded or has no target list. Raises AppError when the shell
// link object can't be made. Needs COM on the calling thread.
LPITEMIDLIST ShortcutToIdList(const std::string& path);
