#pragma once
// The tooltip rule of the tray icon component; no Windows dependency (tested natively).
#include <cstddef>
#include <string>

#include "utf.h"

// The notification area shows at most this many UTF-16 units of a tooltip (its tip
// field holds 64 units with the terminating zero).
constexpr std::size_t kTrayTipChars = 63;

// The tooltip of a UTF-8 hint, as the notification area gets it: the text before the
// first "|", cut to kTrayTipChars units, one fewer where the cut would split a
// character beyond U+FFFF (a surrogate pair).
inline std::wstring TrayTipText(const std::string& hint) {
    return CutUtf16(Utf8ToWide(hint.substr(0, hint.find('|'))), kTrayTipChars);
}
