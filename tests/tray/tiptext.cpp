// Prints the text of every visible tooltip window, one per line: what the notification
// area shows for the icon under the pointer.
#include <windows.h>

#include <cstdio>

namespace {

BOOL CALLBACK PrintTip(HWND window, LPARAM) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof(name));
    if (lstrcmpiA(name, "tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
    char text[512] = {};
    SendMessageA(window, WM_GETTEXT, sizeof(text), reinterpret_cast<LPARAM>(text));
    std::printf("%s\n", text);
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(PrintTip, 0);
    return 0;
}
