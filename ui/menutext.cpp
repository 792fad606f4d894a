#include "menutext.h"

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
