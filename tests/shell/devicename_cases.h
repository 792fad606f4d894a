#pragma once
// Names and paths with whether they reach a device. Shared by the native rule test and
// the test under Wine, which holds the system's own judgement of each against it.
#include <vector>

namespace devicecases {

struct Case {
    const char* path;  // UTF-8
    bool device;
};

// Bare names: the part before the first "." or ":", trailing blanks dropped, decides.
inline std::vector<Case> Names() {
    return {
        {"CON", true},
        {"prn", true},
        {"Aux", true},
        {"nUl", true},
        {"CONIN$", true},
        {"conout$", true},
        {"COM1", true},
        {"com9", true},
        {"LPT1", true},
        {"lpt5", true},
        {"COM1.lnk", true},
        {"LPT1.lnk", true},
        {"NUL.txt", true},
        {"aux.lnk", true},
        {"PRN.lnk", true},
        {"lpt5.x.y", true},
        {"NUL..txt", true},
        {"CONIN$.txt", true},
        {"CONIN$ .x", true},
        {"COM1 .lnk", true},
        {"COM1...", true},
        {"NUL.", true},
        {"NUL. .", true},
        {"aux .  .", true},
        {"AUX ", true},
        {"CON.", true},
        {"COM1:", true},
        {"COM1 :", true},
        {"nul:", true},
        {"NUL:x", true},
        {"NUL.txt:stream", true},
        {"COM\xC2\xB9", true},  // COM¹, COM², LPT³: superscript digits
        {"com\xC2\xB2.txt", true},
        {"LPT\xC2\xB3", true},
        {"com1x.lnk", false},
        {"console.txt", false},
        {"nul-notes.txt", false},
        {"COM0", false},
        {"LPT0", false},
        {"COM10", false},
        {"COM", false},
        {"CONIN", false},
        {"CLOCK$", false},
        {" NUL", false},
        {"COM1\t", false},
        {"a.NUL", false},
        {".NUL", false},
        {"NULL", false},
        {"COM\xC2\xB4", false},          // an acute accent after COM, not a digit
        {"COM\xC2\xB9\xC2\xB9", false},  // two superscript ones
        {"COM\xE2\x81\xB4", false},      // superscript four
        {"COM\xEF\xBC\x91", false},      // a full-width one
        {"", false},
        {".", false},
    };
}

// Whole paths: the last component that the system opens decides; the device namespace
// is a device whatever follows.
inline std::vector<Case> Paths() {
    return {
        {"C:\\x\\COM1", true},
        {"C:\\x\\COM1.txt", true},
        {"C:\\x\\nul .txt", true},
        {"C:\\x\\NUL.", true},
        {"C:/x/NUL", true},
        {"./NUL", true},
        {"C:COM1", true},
        {"X:AUX.lnk", true},
        {"C:\\x\\NUL\\..\\NUL", true},
        {"C:\\x\\NUL\\", true},     // a separator at the end does not hide the name
        {"C:\\x\\NUL\\.", true},    // nor does a "." after it
        {"C:\\x\\y\\..", false},    // C:\x
        {"C:\\x\\NUL\\..", false},  // C:\x
        {"C:\\COM1\\x", false},     // a folder so named: the file x opens
        {"C:\\COM1\\x.lnk", false},
        {"\\\\server\\share\\NUL", true},
        {"\\\\server\\share\\notes.txt", false},
        {"\\\\.\\COM1", true},
        {"\\\\.\\NUL", true},
        {"\\\\.\\pipe\\x", true},
        {"\\\\.\\C:\\x.txt", true},  // a file, but through the device namespace
        {"//./COM1", true},
        {"\\\\?\\NUL", true},
        {"\\\\?\\GLOBALROOT\\Device\\Null", true},
        {"\\??\\NUL", true},
        {"\\??\\C:\\x.txt", false},
        {"\\\\?\\C:\\x\\notes.txt", false},
        {"\\\\?\\C:\\x\\COM1.lnk", true},
        {"\\\\?\\UNC\\server\\share\\a.txt", false},
        {"\\\\?\\unc\\server\\share\\AUX", true},
        {"C:\\x\\com1x.lnk", false},
        {"C:\\x\\console.txt", false},
        {"C:\\x\\nul-notes.txt", false},
        {"C:\\", false},
        {"C:", false},
        {"", false},
    };
}

}  // namespace devicecases
