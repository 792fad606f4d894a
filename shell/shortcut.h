#pragma once
#include <windows.h>
#include <shlobj.h>

#include <string>

// The target of the shortcut file at path (UTF-8) as a new absolute list owned by the
// caller, or null when the file can't be loaded, has no target list, its target list is
// cut or damaged or does not fill its section, or the path is no file on a disk (a
// device's name such as "COM1.lnk", a pipe, a FIFO). Reads the file only. Raises AppError when the shell link
// object can't be made or lacks IShellLinkW or IPersistFile. Needs COM on the calling thread.
LPITEMIDLIST ShortcutToIdList(const std::string& path);
