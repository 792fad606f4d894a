// Prints the texts of the message box captioned with the first argument (default
// "Larkspin"), one line per static text in it; exit code 1 when there is no such box.
// End-to-end scenarios read what the user would read in the box.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintStatic(HWND child, LPARAM) {
    char cls[64] = {};
    GetClassNameA(child, cls, sizeof(cls));
    if (lstrcmpiA(cls, "Static") != 0) return TRUE;
    char text[1024] = {};
    SendMessageA(child, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    if (text[0] != '\0') std::printf("%s\n", text);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string caption = argc > 1 ? argv[1] : "Larkspin";
    HWND box = FindWindowA("#32770", caption.c_str());
    if (box == nullptr) return 1;
    EnumChildWindows(box, PrintStatic, 0);
    return 0;
}
