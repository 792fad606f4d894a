// libFuzzer target for the in-memory reading of a UTF-8 list file: any bytes, decided
// piece by piece as at once, read as a list. The names listed are whole names, found
// again in any ASCII case and with blanks around them (unless a zero unit cut them after
// a blank); no copy is longer than its room.
#include <cstdint>
#include <string>

#include "fuzzcheck.h"
#include "listparse.h"
#include "listtext.h"

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\v' || c == L'\f' || c == 0x1A; }

std::wstring AsciiUpper(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    // The encoding of the bytes cut in two anywhere is that of the whole.
    TListEncodingScan scan;
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    scan.Add(bytes.data(), cut);
    scan.Add(bytes.data() + cut, size - cut);
    FUZZ_CHECK(scan.Encoding() == DetectListEncoding(bytes));

    const TListText list(TextOfUtf8List(bytes));
    for (const std::size_t room : {0, 1, 2, 3, 17, 16384}) {
        const std::wstring names = list.SectionNames(room);
        FUZZ_CHECK(room < 2 ? names.empty() : names.size() <= room - 2);
    }

    const std::wstring names = list.SectionNames(16384);
    int asked = 0;
    for (std::size_t pos = 0; pos < names.size() && asked < 32; ++asked) {
        const std::size_t zero = names.find(L'\0', pos);
        if (zero == std::wstring::npos) break;  // cut short by the room
        const std::wstring name = names.substr(pos, zero - pos);
        pos = zero + 1;
        FUZZ_CHECK(!name.empty() && !IsBlank(name.front()) && name.find(L'\0') == std::wstring::npos);
        // A name that a zero unit cut after a blank ends with it, and is never reached:
        // the names asked for lose their blanks.
        if (IsBlank(name.back())) continue;
        for (const wchar_t* key : {L"Hint", L"", L"k"}) {
            const std::wstring value = list.Value(name, key, L"<none>", 2048);
            FUZZ_CHECK(value.size() <= 2047);
            FUZZ_CHECK(list.Value(AsciiUpper(name), key, L"<none>", 2048) == value);
            FUZZ_CHECK(list.Value(L" \t" + name + L"\r\x1A", key, L"<none>", 2048) == value);
            FUZZ_CHECK(list.Value(name, key, L"<none>", 5).size() <= 4);
        }
    }
    return 0;
}
