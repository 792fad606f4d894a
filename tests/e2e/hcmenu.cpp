// An owner-drawn menu of the ui layer under high contrast, for the scenario of the menu
// in the user's colours: Wine never reports high contrast on, so this program answers
// the system's question itself (its own import of SystemParametersInfoW stands in) and
// everything else is the system's, the colours included. It prints theme=N (the theme
// the menu read: 0 light, 1 dark, 2 high contrast) and pops up at the pointer:
//     Alpha > inner.txt;  Empty > "(Leer)" (disabled);  a separator;  note.txt
// It ends when the menu closes.
#include <windows.h>

#include <cstdio>
#include <memory>

#include "import_hook.h"
#include "menus.h"
#include "systemtheme.h"

namespace {

ImportHook* gHook = nullptr;

BOOL WINAPI HighContrastOn(UINT action, UINT param, PVOID data, UINT update) {
    if (action == SPI_GETHIGHCONTRAST && data != nullptr) {
        auto* contrast = static_cast<HIGHCONTRASTW*>(data);
        if (contrast->cbSize < sizeof(HIGHCONTRASTW)) return FALSE;
        contrast->dwFlags = HCF_HIGHCONTRASTON | HCF_AVAILABLE;
        contrast->lpszDefaultScheme = nullptr;
        return TRUE;
    }
    return gHook->Original<decltype(&SystemParametersInfoW)>()(action, param, data, update);
}

std::unique_ptr<TMenuItem> Item(const char* caption, bool enabled = true) {
    auto item = std::make_unique<TMenuItem>();
    item->Caption = caption;
    item->Enabled = enabled;
    return item;
}

}  // namespace

int main() {
    ImportHook hook("user32.dll", "SystemParametersInfoW", reinterpret_cast<void*>(&HighContrastOn));
    if (!hook.Active()) return 1;
    gHook = &hook;
    TPopupMenu menu;
    menu.MinTextOffset = 10;
    menu.ShowCheckMarks = false;
    menu.Theme = ReadMenuTheme();
    std::printf("theme=%d\n", static_cast<int>(menu.Theme));
    std::fflush(stdout);
    TMenuItem* alpha = menu.Items.Add(Item("Alpha"));
    alpha->Add(Item("inner.txt"));
    TMenuItem* empty = menu.Items.Add(Item("Empty"));
    empty->Add(Item("(Leer)", false));
    menu.Items.Add(Item("-"));
    menu.Items.Add(Item("note.txt"));
    POINT at{};
    GetCursorPos(&at);
    menu.Popup(at.x, at.y);
    gHook = nullptr;
    return 0;
}
