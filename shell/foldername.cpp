#include "foldername.h"

#include "textbytes.h"
#include "utf.h"

namespace {

// The special folders' names as "shell:" took them before there was a known-folder
// manager, with the numbers SHGetFolderLocation takes. Where the manager knows a name it
// is asked first; this table answers where it does not (a folder missing from its
// registry, a system without one).
struct TLegacyFolder {
    const char* Name;
    int Number;
};
constexpr TLegacyFolder kLegacyFolders[] = {
    {"Administrative Tools", 0x30},
    {"AppData", 0x1A},
    {"Cache", 0x20},
    {"CD Burning", 0x3B},
    {"Common Administrative Tools", 0x2F},
    {"Common AppData", 0x23},
    {"Common Desktop", 0x19},
    {"Common Documents", 0x2E},
    {"Common Favorites", 0x1F},
    {"Common Programs", 0x17},
    {"Common Start Menu", 0x16},
    {"Common Startup", 0x18},
    {"Common Templates", 0x2D},
    {"CommonMusic", 0x35},
    {"CommonPictures", 0x36},
    {"CommonProgramFiles", 0x2B},
    {"CommonProgramFilesX86", 0x2C},
    {"CommonVideo", 0x37},
    {"ConnectionsFolder", 0x31},
    {"ControlPanelFolder", 0x03},
    {"Cookies", 0x21},
    // The user's desktop folder on disk, as the known folder of that name gives it,
    // not the desktop at the top of the namespace ("pidl:").
    {"Desktop", 0x10},
    {"Favorites", 0x06},
    {"Fonts", 0x14},
    {"History", 0x22},
    {"InternetFolder", 0x01},
    {"Local AppData", 0x1C},
    {"LocalizedResourcesDir", 0x39},
    {"My Music", 0x0D},
    {"My Pictures", 0x27},
    {"My Video", 0x0E},
    {"MyComputerFolder", 0x11},
    {"NetHood", 0x13},
    {"NetworkPlacesFolder", 0x12},
    {"Personal", 0x05},
    {"PrintersFolder", 0x04},
    {"PrintHood", 0x1B},
    {"Profile", 0x28},
    {"ProgramFiles", 0x26},
    {"ProgramFilesX86", 0x2A},
    {"Programs", 0x02},
    {"Recent", 0x08},
    {"RecycleBinFolder", 0x0A},
    {"ResourceDir", 0x38},
    {"SendTo", 0x09},
    {"Start Menu", 0x0B},
    {"Startup", 0x07},
    {"System", 0x25},
    {"SystemX86", 0x29},
    {"Templates", 0x15},
    {"Windows", 0x24},
};

bool IsHexDigits(const std::string& text, std::size_t pos, std::size_t count) {
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (HexDigitValue(text[i]) < 0) return false;
    }
    return true;
}

}  // namespace

TFolderName SplitFolderName(const std::string& text) {
    const std::size_t slash = text.find('\\');
    if (slash == std::string::npos) return {text, std::string()};
    return {text.substr(0, slash), text.substr(slash + 1)};
}

bool IsClassIdText(const std::string& text) {
    // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return false;
    for (std::size_t dash : {9u, 14u, 19u, 24u}) {
        if (text[dash] != '-') return false;
    }
    return IsHexDigits(text, 1, 8) && IsHexDigits(text, 10, 4) && IsHexDigits(text, 15, 4) &&
           IsHexDigits(text, 20, 4) && IsHexDigits(text, 25, 12);
}

int LegacyFolderNumber(const std::string& name) {
    for (const TLegacyFolder& folder : kLegacyFolders) {
        if (AsciiSameTextNoCase(name, folder.Name)) return folder.Number;
    }
    return -1;
}

bool FitsPath(const std::string& text) {
    // A UTF-16 unit takes one to three bytes of UTF-8, and every byte that starts no
    // sequence becomes one unit: counting is needed only in between.
    if (text.size() <= kMaxPathUnits) return true;
    if (text.size() > 3 * kMaxPathUnits) return false;
    return Utf8ToWide(text).size() <= kMaxPathUnits;
}

bool ExpandVariables(const std::string& text, const TVariableLookup& lookup, std::size_t maxBytes,
                     std::string& result) {
    result.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('%', pos);
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find('%', open + 1);
        if (close == std::string::npos) {
            result.append(text, pos, std::string::npos);
            break;
        }
        result.append(text, pos, open - pos);
        const std::string name = text.substr(open + 1, close - open - 1);
        std::string value;
        if (!name.empty() && lookup && lookup(name, value)) {
            if (value.size() > maxBytes) return false;
            result += value;
        } else {
            result.append(text, open, close - open + 1);
        }
        pos = close + 1;
        if (result.size() > maxBytes) return false;
    }
    return result.size() <= maxBytes;
}
