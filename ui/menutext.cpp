#include "menutext.h"

#include <cstddef>
#include <vector>

#include "textbytes.h"

char MenuAccessKey(const std::string& caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;  // a literal "&"
            continue;
        }
        return AsciiLower(caption[i + 1]);
    }
    return '\0';
}

char TypedAccessKey(char typed) { return AsciiLower(typed); }

bool IsMenuLine(const std::string& caption) { return caption == "-"; }

std::string CutCaptionMiddle(const std::string& caption, int maxWidth,
                             const std::function<int(const std::string&)>& widthOf,
                             const std::function<bool(char)>& isLeadByte) {
    if (widthOf(caption) <= maxWidth) return caption;
    // The caption's units, by where each starts: one character, a "&&" pair, an access
    // key's "&" and its character, a double-byte character.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < caption.size();) {
        starts.push_back(i);
        std::size_t length = 1;
        if (caption[i] == '&' && i + 1 < caption.size()) ++length;
        if (isLeadByte && i + length < caption.size() && isLeadByte(caption[i + length - 1])) ++length;
        i += length;
    }
    const std::size_t units = starts.size();
    const auto cut = [&](std::size_t kept) {
        const std::size_t front = (kept + 1) / 2;
        const std::size_t back = kept / 2;
        const std::size_t frontEnd = front < units ? starts[front] : caption.size();
        const std::size_t backStart = back > 0 ? starts[units - back] : caption.size();
        return caption.substr(0, frontEnd) + kCaptionEllipsis + caption.substr(backStart);
    };
    // The most units kept that fit: a binary search, as the width grows with every
    // unit kept. lo always fits (or is 0), hi never does.
    std::size_t lo = 0;
    std::size_t hi = units;  // all units and the ellipsis: wider than the caption itself
    while (hi - lo > 1) {
        const std::size_t middle = lo + (hi - lo) / 2;
        if (widthOf(cut(middle)) <= maxWidth) {
            lo = middle;
        } else {
            hi = middle;
        }
    }
    return cut(lo);
}
