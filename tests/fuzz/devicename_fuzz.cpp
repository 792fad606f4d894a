// libFuzzer target for the device-name rule: any text as a name and as a path. The
// judgement of a name does not depend on ASCII letter case, on what follows its stem, or
// on the folder it stands in; the device namespace is always a device.
#include <cstdint>
#include <string>

#include "devicename.h"
#include "fuzzcheck.h"

namespace {

std::string FlipAsciiCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const bool device = IsDeviceName(text);
    NamesDevice(text);

    FUZZ_CHECK(IsDeviceName(FlipAsciiCase(text)) == device);
    FUZZ_CHECK(NamesDevice("\\\\.\\" + text));

    // The stem is everything before the first "." or ":"; what comes after it plays no part.
    const std::size_t stemEnd = text.find_first_of(".:");
    const std::string stem = text.substr(0, stemEnd);
    FUZZ_CHECK(IsDeviceName(stem) == device);
    FUZZ_CHECK(IsDeviceName(stem + ".lnk") == device);
    FUZZ_CHECK(IsDeviceName(stem + " :x") == device);
    if (device) {
        // The longest stem of a device: "CONOUT$" and blanks after it.
        std::size_t length = stem.size();
        while (length > 0 && stem[length - 1] == ' ') --length;
        FUZZ_CHECK(length >= 3 && length <= 7);
    }

    // A name as the last component of a path in a folder, and in a folder so named.
    if (text.find_first_of("\\/") == std::string::npos && text != "." && text != "..") {
        FUZZ_CHECK(NamesDevice("C:\\folder\\" + text) == device);
        FUZZ_CHECK(NamesDevice("\\\\server\\share\\" + text) == device);
        FUZZ_CHECK(NamesDevice("\\\\?\\C:\\folder\\" + text) == device);
        FUZZ_CHECK(!NamesDevice("C:\\" + text + "\\notes.txt"));
    }
    return 0;
}
