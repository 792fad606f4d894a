// libFuzzer target for the UTF-8/UTF-16 conversions: the input is taken once as bytes
// (UTF-8 side) and once as 16-bit little-endian units (UTF-16 side).
// scripts/fuzz.sh builds and runs it (see tests/fuzz/CMakeLists.txt).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "utf.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // Bytes to UTF-16: every byte accounted for (at most one unit per byte), no unit
    // wider than 16 bits, and strict UTF-8 comes back byte for byte.
    const std::wstring decoded = Utf8ToWide(bytes);
    Check(decoded.size() <= bytes.size());
    for (const wchar_t unit : decoded) Check(static_cast<std::uint32_t>(unit) <= 0xFFFF);
    const std::string encoded = WideToUtf8(decoded);
    if (IsUtf8(bytes)) Check(encoded == bytes);
    Check(HasNonAscii(bytes) == HasNonAscii(encoded));
    // What the decoder made converts back to itself.
    Check(Utf8ToWide(encoded) == decoded);
    // Split where characters start, the pieces convert to the same units as the whole.
    std::wstring pieces;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8CharBytes(bytes, pos);
        Check(length >= 1 && length <= 4 && pos + length <= bytes.size());
        pieces += Utf8ToWide(bytes.substr(pos, length));
        pos += length;
    }
    Check(pieces == decoded);

    // Units to UTF-8 and back: exactly the same units, lone surrogates included.
    std::wstring units;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        units += static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }
    const std::string utf8 = WideToUtf8(units);
    Check(Utf8ToWide(utf8) == units);
    Check(utf8.size() <= units.size() * 3);

    const std::wstring cut = CutUtf16(units, size % 64);
    Check(cut.size() <= size % 64 && units.compare(0, cut.size(), cut) == 0);
    return 0;
}
