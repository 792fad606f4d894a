/*
 * Builds and reads the two things that pass between the processes: the switch with the process id,
 * and the parameter text as UTF-16 bytes. Each writer has a reader that applies the same limits
 * again, and the readers set their output only on success.
 */
#include "standbylink.h"

#include "textbytes.h"
#include "utf.h"

std::string StandbySwitch(std::uint32_t processId) { return kStandbySwitch + std::to_string(processId); }

bool ParseStandbySwitch(const std::string& argument, std::uint32_t& processId) {
    const std::size_t prefix = sizeof(kStandbySwitch) - 1;
    // An argument shorter than the switch also compares unequal here, so the subtraction below
    // can't wrap round.
    if (argument.compare(0, prefix, kStandbySwitch) != 0) return false;
    const std::size_t digits = argument.size() - prefix;
    if (digits == 0 || digits > 10) return false;  // leading zeros count here
    std::uint32_t value = 0;
    // Ten digits can still exceed 32 bits: 4294967296 is refused by the limit.
    if (!ReadDecimalDigits32(argument, prefix, 0xFFFFFFFFu, value) || value == 0) return false;
    processId = value;
    return true;
}

bool EncodeStandbyData(const std::string& parameters, std::string& bytes) {
    const std::wstring wide = Utf8ToWide(parameters);
    if (wide.size() > kStandbyMaxUnits || wide.find(L'\0') != std::wstring::npos) return false;
    bytes.clear();
    bytes.reserve(wide.size() * 2);
    for (const wchar_t unit : wide) {
        const auto value = static_cast<std::uint32_t>(unit);
        // Low byte first whatever the machine's own order: U+20AC becomes AC 20.
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    return true;
}

bool DecodeStandbyData(const void* data, std::size_t bytes, std::string& parameters) {
    // A null pointer is accepted with zero bytes only, and gives an empty text.
    if (bytes % 2 != 0 || bytes / 2 > kStandbyMaxUnits || (bytes != 0 && data == nullptr)) return false;
    const auto* raw = static_cast<const std::uint8_t*>(data);
    std::wstring wide;
    wide.reserve(bytes / 2);
    for (std::size_t i = 0; i < bytes; i += 2) {
        const auto unit = static_cast<wchar_t>(ReadLe16(raw + i));
        if (unit == 0) return false;
        wide += unit;
    }
    parameters = WideToUtf8(wide);
    return true;
}
