#include "designator.h"

namespace {

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// True when text begins with prefix (given in lower case), ASCII case ignored.
bool HasPrefix(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || AsciiLower(text[i]) != prefix[i]) return false;
    }
    return true;
}

}  // namespace

Designator ParseDesignator(const std::string& text) {
    if (HasPrefix(text, "pidl:")) return {DesignatorKind::IdList, text.substr(5)};
    if (HasPrefix(text, "sf:")) return {DesignatorKind::Shortcut, text.substr(3)};
    return {DesignatorKind::Path, text};
}

std::string ExtractFileDir(const std::string& path) {
    const std::size_t pos = path.rfind('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string SfLinkPath(const std::string& baseFile, const std::string& name) {
    return ExtractFileDir(baseFile) + "sflinks\\" + name;
}
