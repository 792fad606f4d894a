#include "menudrag.h"

std::function<void()> TMenuDrag::Filter(const MSG& msg, const TItemDragEvent* onItemDrag) {
    if (onItemDrag == nullptr || !*onItemDrag) return nullptr;
    switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN: {
            // Left to the menu too: it selects the item, or opens a folder's submenu.
            HMENU menu = nullptr;
            int position = -1;
            if (ItemAt(msg.pt, menu, position)) {
                start_.Press(msg.pt.x, msg.pt.y);
                menu_ = menu;
                position_ = position;
                from_ = msg.pt;
            } else {
                start_.Release();
            }
            return nullptr;
        }
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            start_.Release();
            return nullptr;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            if (!start_.Pressed()) return nullptr;
            // A client-area move carries the buttons; a non-client one does not.
            const bool down =
                msg.message == WM_MOUSEMOVE ? (msg.wParam & MK_LBUTTON) != 0 : GetKeyState(VK_LBUTTON) < 0;
            if (!start_.Move(msg.pt.x, msg.pt.y, down, GetSystemMetrics(SM_CXDRAG),
                             GetSystemMetrics(SM_CYDRAG))) {
                return nullptr;
            }
            TMenuItem* item = IsMenu(menu_) ? handles_.ItemAt(menu_, position_) : nullptr;
            if (item == nullptr || !item->Enabled || item->IsLine()) return nullptr;
            TItemDragRequest request;
            request.Item = item;
            request.From = from_;
            return (*onItemDrag)(request);
        }
        default:
            return nullptr;
    }
}

bool TMenuDrag::ItemAt(POINT point, HMENU& menu, int& position) const {
    // The menu window under the point tells which menu it shows.
    HWND window = WindowFromPoint(point);
    wchar_t className[16] = {};
    if (window == nullptr || GetClassNameW(window, className, 16) == 0 || lstrcmpW(className, L"#32768") != 0)
        return false;
    auto* shown = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
    if (shown == nullptr || handles_.ItemShownBy(shown) == nullptr) return false;
    const int hit = MenuItemFromPoint(nullptr, shown, point);
    if (hit < 0 || handles_.ItemAt(shown, hit) == nullptr) return false;
    menu = shown;
    position = hit;
    return true;
}
