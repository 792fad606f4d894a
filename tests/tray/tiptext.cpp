// Prints the text of every visible tooltip window, one per line, in UTF-8: what the
// notification area shows for the icon under the pointer, read as wide text.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

BOOL CALLBACK PrintTip(HWND window, LPARAM) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpiW(name, L"tooltips_class32") != 0 || !IsWindowVisible(window)) return TRUE;
    wchar_t text[512] = {};
    SendMessageW(window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text));
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
    std::printf("%s\n", utf8.c_str());
    return TRUE;
}

}  // namespace

int main() {
    EnumWindows(PrintTip, 0);
    return 0;
}
