#pragma once
// The tooltip rule of the tray icon component; no Windows dependency (tested natively).
#include <cstddef>
#include <string>

// The notification area shows at most this many characters of a tooltip (its classic
// tip field holds 64 bytes with the terminating zero).
constexpr std::size_t kTrayTipChars = 63;

// The tooltip of a hint: the text before the first "|", cut to kTrayTipChars.
inline std::string TrayTipText(const std::string& hint) {
    std::string tip = hint.substr(0, hint.find('|'));
    if (tip.size() > kTrayTipChars) tip.resize(kTrayTipChars);
    return tip;
}
