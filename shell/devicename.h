#pragma once
// Names that the system opens as devices rather than files. Opening such a name to read
// a file's first bytes, or handing it to a system call that reads it, opens a serial
// port, a printer or the console, and the read can wait for ever. Judging a name needs no
// Windows call.
#include <string>

// True when the last component of stem names a device: the part before its first "."
// or ":", without trailing blanks, is CON, PRN, AUX, NUL, CONIN$ or CONOUT$, or COM or
// LPT followed by one digit 1 to 9 or a superscript one, two or three ("COM¹"), in any
// ASCII letter case. So "NUL.txt", "com1 .lnk", "Aux. ." and "LPT1:" are devices;
// "com1x.lnk", "console.txt", "nul-notes.txt", " NUL" and "COM0" are not. The text is
// UTF-8; the component is a whole path's last one or a bare name.
bool IsDeviceName(const std::string& name);

// True when opening path (UTF-8) would reach a device instead of a file:
// - its last component is a device's name (IsDeviceName). Separators are "\" and "/";
//   "." components are dropped and ".." takes the one before away first, since the system
//   does so before it opens the path; a separator at the end does not hide the name
//   before it; a drive ("C:NUL") counts as a separator;
// - it is in the system's device namespace: "\\.\" (also "//./"), or "\\?\" and "\??\"
//   unless a drive path ("X:\") or a network path ("UNC\") follows.
// Components before the last one are folders, which never open as devices.
bool NamesDevice(const std::string& path);
