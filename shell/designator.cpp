#include "designator.h"

#include "textbytes.h"

Designator ParseDesignator(const std::string& text) {
    if (AsciiStartsWithNoCase(text, "pidl:")) return {DesignatorKind::IdList, text.substr(5)};
    if (AsciiStartsWithNoCase(text, "sf:")) return {DesignatorKind::Shortcut, text.substr(3)};
    return {DesignatorKind::Path, text};
}

std::string ExtractFileDir(const std::string& path) {
    const std::size_t pos = path.rfind('\\');
    return pos == std::string::npos ? std::string() : path.substr(0, pos + 1);
}

std::string SfLinkPath(const std::string& baseFile, const std::string& name) {
    return ExtractFileDir(baseFile) + "sflinks\\" + name;
}
