#include "menudrag.h"

// MK_ALT, the Alt key of a drop target's key state.
#include <oleidl.h>

#include <utility>

namespace {

bool Down(int key) { return GetKeyState(key) < 0 || (GetAsyncKeyState(key) & 0x8000) != 0; }

// The modifier keys as a drop target gets them.
DWORD ModifierKeys() {
    DWORD keys = 0;
    if (Down(VK_SHIFT)) keys |= MK_SHIFT;
    if (Down(VK_CONTROL)) keys |= MK_CONTROL;
    if (Down(VK_MENU)) keys |= MK_ALT;
    return keys;
}

// The menu shown by a menu window at a screen point; null where there is none.
HMENU MenuWindowAt(POINT point) {
    HWND window = WindowFromPoint(point);
    wchar_t className[16] = {};
    if (window == nullptr || GetClassNameW(window, className, 16) == 0 || lstrcmpW(className, L"#32768") != 0)
        return nullptr;
    return reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
}

}  // namespace

void TMenuDrag::Reset() {
    start_.Release();
    dragging_ = false;
    drag_ = {};
}

bool TMenuDrag::Filter(const MSG& msg, const TItemDragEvent* onItemDrag, std::function<void()>& afterClose) {
    if (onItemDrag == nullptr || !*onItemDrag) return false;
    if (dragging_) {
        switch (msg.message) {
            case WM_MOUSEMOVE:
            case WM_NCMOUSEMOVE: {
                const bool down =
                    msg.message == WM_MOUSEMOVE ? (msg.wParam & MK_LBUTTON) != 0 : Down(VK_LBUTTON);
                if (!down) {
                    // Its release went elsewhere: nothing to drop it on.
                    afterClose = Cancel();
                    return true;
                }
                // Over the menu the menu follows the pointer (and opens submenus).
                if (OverMenu(msg.pt)) return false;
                afterClose = std::exchange(drag_.Out, nullptr);
                Reset();
                return true;
            }
            case WM_LBUTTONUP:
            case WM_NCLBUTTONUP:
                afterClose = Release(msg.pt);
                return true;
            case WM_KEYDOWN:
            case WM_SYSKEYDOWN:
                if (msg.wParam == VK_ESCAPE) afterClose = Cancel();
                // Other keys are the drag's modifiers, or nothing: never the menu's (Alt
                // would close it).
                return true;
            case WM_KEYUP:
            case WM_SYSKEYUP:
            case WM_CHAR:
            case WM_SYSCHAR:
                return true;
            case WM_RBUTTONDOWN:
            case WM_NCRBUTTONDOWN:
            case WM_MBUTTONDOWN:
            case WM_NCMBUTTONDOWN:
                afterClose = Cancel();
                return true;
            case WM_RBUTTONUP:
            case WM_NCRBUTTONUP:
            case WM_MBUTTONUP:
            case WM_NCMBUTTONUP:
            case WM_LBUTTONDOWN:
            case WM_NCLBUTTONDOWN:
                return true;
            default:
                return false;
        }
    }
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
            return false;
        }
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            start_.Release();
            return false;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: {
            if (!start_.Pressed()) return false;
            // A client-area move carries the buttons; a non-client one does not.
            const bool down = msg.message == WM_MOUSEMOVE ? (msg.wParam & MK_LBUTTON) != 0 : Down(VK_LBUTTON);
            if (!start_.Move(msg.pt.x, msg.pt.y, down, GetSystemMetrics(SM_CXDRAG),
                             GetSystemMetrics(SM_CYDRAG))) {
                return false;
            }
            TMenuItem* item = IsMenu(menu_) ? handles_.ItemAt(menu_, position_) : nullptr;
            if (item == nullptr || !item->Enabled || item->IsLine()) return false;
            TItemDragRequest request;
            request.Item = item;
            request.From = from_;
            TItemDrag drag = (*onItemDrag)(request);
            if (drag.Empty()) return false;
            if (!drag.Drop || !OverMenu(msg.pt)) {
                // Straight out of the menu (or a drag that can only go out).
                afterClose = std::move(drag.Out);
                return true;
            }
            drag_ = std::move(drag);
            dragging_ = true;
            return false;
        }
        default:
            return false;
    }
}

std::function<void()> TMenuDrag::Release(POINT point) {
    TItemDropRequest request;
    request.Keys = ModifierKeys();
    request.At = point;
    HMENU menu = nullptr;
    int position = -1;
    // Only a folder item other than the dragged one takes the drop: it has a submenu.
    if (ItemAt(point, menu, position) && !(menu == menu_ && position == position_) &&
        GetSubMenu(menu, position) != nullptr) {
        TMenuItem* item = handles_.ItemAt(menu, position);
        const TMenuItem* owner = handles_.ItemShownBy(menu);
        RECT rect{};
        // The banner stands at the left of the top level's items.
        const bool onBanner = owner != nullptr && owner->Parent() == nullptr && bannerWidth_ > 0 &&
                              GetMenuItemRect(nullptr, menu, static_cast<UINT>(position), &rect) &&
                              point.x < rect.left + bannerWidth_;
        if (item != nullptr && item->Enabled && !item->IsLine() && !onBanner) request.Target = item;
    }
    return Finish(request);
}

std::function<void()> TMenuDrag::Cancel() {
    TItemDropRequest request;
    request.Keys = ModifierKeys();
    return Finish(request);
}

std::function<void()> TMenuDrag::Finish(const TItemDropRequest& request) {
    std::function<void()> after = drag_.Drop ? drag_.Drop(request) : nullptr;
    Reset();
    // The menu closes whatever the drop is.
    if (!after) after = [] {};
    return after;
}

bool TMenuDrag::OverMenu(POINT point) const {
    HMENU shown = MenuWindowAt(point);
    return shown != nullptr && handles_.ItemShownBy(shown) != nullptr;
}

bool TMenuDrag::ItemAt(POINT point, HMENU& menu, int& position) const {
    // The menu window under the point tells which menu it shows.
    HMENU shown = MenuWindowAt(point);
    if (shown == nullptr || handles_.ItemShownBy(shown) == nullptr) return false;
    const int hit = MenuItemFromPoint(nullptr, shown, point);
    if (hit < 0 || handles_.ItemAt(shown, hit) == nullptr) return false;
    menu = shown;
    position = hit;
    return true;
}
