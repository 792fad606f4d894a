#pragma once
// Program lookup and icon extraction for the tray loader's entries. Paths
// and names are UTF-8; the system is asked through its wide calls.
#include <windows.h>

#include <cstddef>
#include <string>

// One small icon of a program, library or icon file, owned by the caller (UniqueIcon);
// 0 when the file has none at index, and 0 without asking when the path is empty, names
// a device ("C:\COM1", "\\.\COM1"), leads to no file on a disk (a pipe, a FIFO) or to an
// icon file or a program whose directories point past the file. An
// index of 0 or more counts icons from 0; a negative one names the icon resource whose
// identifier is its absolute value. Small is the size the notification area shows
// (TrayIconSize): the system's small-icon size, unless the task bar's DPI has changed
// since the user logged on.
HICON ExtractSmallIcon(const std::string& path, int index);

// One icon of the file at index (as above), size x size pixels, made from the file's
// image that suits that size best; owned by the caller, 0 when there is none (and for
// the files above).
HICON ExtractIconOfSize(const std::string& path, int index, int size);

// Whether the shell's small icons are what the notification area shows (otherwise
// the larger ones are the better source for its size).
bool ShellSmallIconsFitTray();

// The shell's icon of an existing file-system path, small on request; owned by the
// caller, 0 when the shell gives none, and 0 without asking for a device's name or what
// is no file or folder on a disk.
HICON GetPathIcon(const std::string& path, bool smallIcon);

// The full path of a program: first through the system's search order (which begins
// with the folder of the running program; no extension is added), then through the
// default value of its "App Paths" key under HKEY_LOCAL_MACHINE, taken as stored.
// Empty when neither knows it. Raises AppError when that default value is not a text.
std::string FindProgram(const std::string& name);

// The search part of FindProgram, starting with a buffer of bufferChars UTF-16 units.
// A result that does not fit is asked for again with the size the system reports, so
// it is never cut; empty when the search finds nothing.
std::string SearchProgram(const std::string& name, std::size_t bufferChars);
