#include "shellmenu.h"

#include <ole2.h>

#include <atomic>
#include <memory>
#include <string>
#include <utility>

#include "cpidl.h"
#include "longfolder.h"
#include "systemfunctions.h"
#include "widetext.h"

namespace {

const wchar_t kWindowClass[] = L"LarkspinShellItemMenu";
// The range of command identifiers given to the shell's menu; 0 means "none chosen".
const UINT kFirstCommand = 1;
const UINT kLastCommand = 0x7FFF;

// The reference to this process that the shell's threads hold while they run (a
// property sheet on a thread of its own, for instance): the program must not end under
// them. A static object; its count only tells whether anyone holds it.
class TProcessReference final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr) return E_POINTER;
        if (iid != IID_IUnknown) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IUnknown*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++count_); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--count_); }
    bool Held() const { return count_ > 0; }

private:
    std::atomic<long> count_{0};
};

TProcessReference gProcessReference;

// Removes the items of a verb from the shell's menu.
void RemoveVerb(IContextMenu* menu, HMENU popup, const wchar_t* verb) {
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
        const UINT id = GetMenuItemID(popup, i);
        if (id < kFirstCommand || id > kLastCommand) continue;
        wchar_t name[64] = {};
        if (FAILED(menu->GetCommandString(id - kFirstCommand, GCS_VERBW, nullptr,
                                          reinterpret_cast<LPSTR>(name),
                                          static_cast<UINT>(sizeof(name) / sizeof(name[0]))))) {
            continue;
        }
        name[63] = L'\0';
        if (lstrcmpiW(name, verb) == 0) DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
    }
}

// Whether folder calls the two lists one item: its comparison by the first column gives
// zero in the low 16 bits, as the listing reads it, and does not fail.
bool SameItem(IShellFolder* folder, PCUIDLIST_RELATIVE listed, PCUIDLIST_RELATIVE parsed) {
    const HRESULT order = folder->CompareIDs(0, listed, parsed);
    return SUCCEEDED(order) && static_cast<short>(HRESULT_CODE(order)) == 0;
}

// The name that folder gives item for parsing (flags say which name); empty when it
// gives none. item is one of folder's items, or, when folder is the desktop, any
// absolute list: the desktop names a list of several items as a whole.
std::wstring ParsingName(IShellFolder* folder, LPCITEMIDLIST item, SHGDNF flags) {
    const auto named = static_cast<PCUITEMID_CHILD>(item);
    STRRET text{};
    if (FAILED(folder->GetDisplayNameOf(named, flags, &text))) return std::wstring();
    return StrRetToWide(text, named);
}

// Whether folder parses name back to an item it calls the same as item; false when the
// name does not parse, as for an item that is gone.
bool ParsesBackTo(IShellFolder* folder, LPCITEMIDLIST item, std::wstring name) {
    if (name.empty()) return false;
    UniqueRelativeList parsed;
    // The owner holds the list once the statement that fills it has ended.
    const HRESULT hr =
        folder->ParseDisplayName(nullptr, nullptr, &name[0], nullptr, PidlOut(parsed), nullptr);
    return hr == S_OK && parsed && SameItem(folder, static_cast<PCUIDLIST_RELATIVE>(item), parsed.get());
}

// Hands the shell the process reference once; systems without the call have none.
void SetShellProcessReference() {
    static bool set = false;
    if (set) return;
    set = true;
    auto setReference = SystemFunction<kShcoreSetProcessReference>();
    if (setReference == nullptr) setReference = SystemFunction<kShlwapiSetProcessReference>();
    if (setReference != nullptr) setReference(&gProcessReference);
}

}  // namespace

bool IsItemAsListed(IShellFolder* desktop, PCIDLIST_ABSOLUTE item) {
    if (desktop == nullptr || item == nullptr || ILIsEmpty(item)) return false;
    // The shell's commands find a file-system item by its path, which another item may
    // have taken since; an item without one (Control Panel and its applets, My Computer)
    // is acted on by its own list. So only names that are paths are parsed back: many
    // virtual folders parse none of the names they give, or give back another form of
    // the same list.
    std::wstring path;
    UniqueRelativeList folderList(static_cast<PIDLIST_RELATIVE>(JoinIdLists(nullptr, item)));
    if (!folderList || !ILRemoveLastID(folderList.get())) return false;
    // The item's folder: the desktop itself for a list of one item; otherwise bound from
    // its list once that still names the folder it named when the menu was made (a
    // folder renamed since then names none, or another).
    ComPtr<IShellFolder> folder;
    if (ILIsEmpty(folderList.get())) {
        folder = desktop;
    } else {
        const auto folderItem = static_cast<PCIDLIST_ABSOLUTE>(folderList.get());
        if (GetLongFolderPath(folderItem, path) &&
            !ParsesBackTo(desktop, folderList.get(),
                          ParsingName(desktop, folderList.get(), SHGDN_FORPARSING))) {
            return false;
        }
        if (FAILED(desktop->BindToObject(folderList.get(), nullptr, IID_PPV_ARGS(&folder))) || !folder) {
            return false;
        }
    }
    if (!GetLongFolderPath(item, path)) return true;
    const PCUITEMID_CHILD child = ILFindLastID(item);
    return ParsesBackTo(folder.Get(), child,
                        ParsingName(folder.Get(), child, SHGDN_INFOLDER | SHGDN_FORPARSING));
}

TShellItemMenu::TShellItemMenu() = default;

HWND TShellItemMenu::OwnerWindow() {
    // Made when a context menu is first asked for: most runs never show one, and every
    // window made before the folder menu is up delays it.
    if (window_.Handle() == nullptr) {
        WNDCLASSW wc{};
        wc.lpszClassName = kWindowClass;
        window_.Create(wc, WS_EX_TOOLWINDOW, "", WS_POPUP, 0, 0, 0, 0, nullptr);
    }
    return window_.Handle();
}

TShellItemMenu::~TShellItemMenu() {
    if (oleInitialized_) {
        // What Copy or Cut put on the clipboard stays there when the program ends.
        OleFlushClipboard();
        OleUninitialize();
    }
}

bool TShellItemMenu::ShellThreadsRunning() { return gProcessReference.Held(); }

TShellItemMenu::TResult TShellItemMenu::Show(PCIDLIST_ABSOLUTE item, POINT at, bool extended) {
    TResult result;
    if (item == nullptr) return result;
    ComPtr<IShellFolder> desktop;
    if (FAILED(SHGetDesktopFolder(&desktop)) || !desktop) return result;
    // The shell's commands act on the item by the name its list holds: on another item
    // that has the name now, or on what is left of a path. Only an item still as listed
    // gets its commands.
    if (!IsItemAsListed(desktop.Get(), item)) {
        MessageBeep(MB_OK);
        return result;
    }
    // Kept for the check before the command runs; the caller's list may not live as long.
    const std::shared_ptr<ITEMIDLIST_ABSOLUTE> listed(
        static_cast<PIDLIST_ABSOLUTE>(JoinIdLists(nullptr, item)), IdListFreer());
    if (!listed) return result;
    HWND owner = OwnerWindow();
    if (owner == nullptr) return result;
    // The clipboard commands need OLE on this thread, not only COM.
    if (!oleInitialized_) oleInitialized_ = SUCCEEDED(OleInitialize(nullptr));
    SetShellProcessReference();

    ComPtr<IShellFolder> folder;
    PCUITEMID_CHILD child = nullptr;  // points into item
    if (FAILED(SHBindToParent(item, IID_PPV_ARGS(&folder), &child)) || !folder || child == nullptr)
        return result;
    ComPtr<IContextMenu> menu;
    if (FAILED(folder->GetUIObjectOf(owner, 1, &child, IID_IContextMenu, nullptr, &menu)) || !menu)
        return result;
    const UniqueMenu popup(CreatePopupMenu());
    if (!popup) return result;
    const UINT flags = CMF_NORMAL | (extended ? CMF_EXTENDEDVERBS : 0);
    if (FAILED(menu->QueryContextMenu(popup.get(), 0, kFirstCommand, kLastCommand, flags))) return result;
    // Renaming in place needs a view of the folder, which this menu is not: shells leave
    // the command out unless asked with CMF_CANRENAME, and it goes where one adds it
    // anyway.
    RemoveVerb(menu.Get(), popup.get(), L"rename");
    if (GetMenuItemCount(popup.get()) <= 0) return result;

    menu.As(&menu2_);
    menu.As(&menu3_);
    // Nested in the folder menu, which is being tracked.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(popup.get(), TPM_RECURSE | TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN, at.x,
                         at.y, owner, nullptr));
    menu2_.Reset();
    menu3_.Reset();
    result.Shown = true;
    if (chosen < kFirstCommand || chosen > kLastCommand) return result;

    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const UINT offset = chosen - kFirstCommand;
    result.Invoke = [menu, owner, offset, at, shift, control, desktop, listed] {
        // The item may have gone while its menu was up.
        if (!IsItemAsListed(desktop.Get(), listed.get())) {
            MessageBeep(MB_OK);
            return;
        }
        CMINVOKECOMMANDINFOEX info{};
        info.cbSize = sizeof(info);
        info.fMask = CMIC_MASK_UNICODE | CMIC_MASK_PTINVOKE;
        if (shift) info.fMask |= CMIC_MASK_SHIFT_DOWN;
        if (control) info.fMask |= CMIC_MASK_CONTROL_DOWN;
        // The commands' dialogs centre on their owner: it stands where the menu stood.
        SetWindowPos(owner, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        info.hwnd = owner;
        info.lpVerb = MAKEINTRESOURCEA(offset);
        info.lpVerbW = MAKEINTRESOURCEW(offset);
        info.nShow = SW_SHOWNORMAL;
        info.ptInvoke = at;
        // A command that fails reports what it will itself; the program goes on.
        menu->InvokeCommand(reinterpret_cast<CMINVOKECOMMANDINFO*>(&info));
    };
    return result;
}

LRESULT TShellItemMenu::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MEASUREITEM:
        case WM_DRAWITEM:
            // Only menu items: wParam 0 for a menu's owner-drawn item.
            if (wParam != 0) break;
            [[fallthrough]];
        case WM_INITMENUPOPUP:
        case WM_MENUCHAR:
            if (menu3_) {
                LRESULT handled = 0;
                if (SUCCEEDED(menu3_->HandleMenuMsg2(message, wParam, lParam, &handled))) return handled;
            } else if (menu2_ && message != WM_MENUCHAR) {
                if (SUCCEEDED(menu2_->HandleMenuMsg(message, wParam, lParam))) {
                    return message == WM_INITMENUPOPUP ? 0 : TRUE;
                }
            }
            break;
        default:
            break;
    }
    return window_.Default(message, wParam, lParam);
}
