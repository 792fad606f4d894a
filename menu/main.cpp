// The main unit of larkspin: its globals, the start of the program, the main form's
// life, and the resolution of the menu's root.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <cstring>
#include <string>

#include "apperror.h"
#include "application.h"
#include "comerror.h"
#include "cpidl.h"
#include "designator.h"
#include "globals.h"
#include "lkcore.h"
#include "mainform.h"
#include "shortcut.h"
#include "widetext.h"

POINT MenuPoint{0, 0};
IShellFolder* DesktopFolder = nullptr;
bool ShowHiddenItems = false;
bool ShowSystemFiles = false;

TMenuRecord RootRecord;
Tlarkspinmainform* larkspinmainform = nullptr;

namespace {

// The attribute bits that keep a folder from being opened: link, shared, read-only,
// hidden. The same four decide whether a listed sub-folder is expandable.
const ULONG kDisplayBits = 0x000F0000;

}  // namespace

Tlarkspinmainform::Tlarkspinmainform() {
    Designed.Left = 251;
    Designed.Top = 295;
    Designed.ClientWidth = 104;
    Designed.ClientHeight = 1;
    Designed.Caption = "Larkspin";
    // A tool window: never in the task bar or the Alt+Tab list.
    Designed.ExStyle = WS_EX_TOOLWINDOW;

    lkMainMenu.MinTextOffset = 10;
    lkMainMenu.ShowCheckMarks = false;
    lkMainMenu.OnPopup = [this](TComponent* sender) { ShowMainMenu(sender); };
    lkMainMenu.OnDrawMargin = [this](TComponent* sender, const RECT& rect) {
        lkMainMenuDrawMargin(sender, rect);
    };

    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
    OnShow = [this](TComponent* sender) { FormShow(sender); };
    OnActivate = [this](TComponent* sender) { FormActivate(sender); };
    OnDestroy = [this](TComponent* sender) { FormDestroy(sender); };

    std::vector<std::string> args = SplitCommandLine(GetCommandLineA());
    Params.push_back(Application.ExeName());
    for (std::size_t i = 1; i < args.size(); ++i) Params.push_back(args[i]);
    if (larkspinmainform == nullptr) larkspinmainform = this;
}

void Tlarkspinmainform::FormCreate(TComponent*) {
    // A bad setting or picture is reported, and the menu then simply has no banner:
    // the rest of the creation still runs so that the menu works.
    try {
        lkMainMenu.LeftMargin = LoadBanner();
    } catch (...) {
        lkMainMenu.LeftMargin = 0;
        Application.HandleException();
    }
    SetLeft(OffScreenLeft());
    if (DesktopFolder == nullptr) SHGetDesktopFolder(&DesktopFolder);
    AddMenuRecord(&RootRecord);
    Application.OnDeactivate = [this](TComponent* sender) { AppDeactivate(sender); };
}

void Tlarkspinmainform::FormShow(TComponent*) {
    ShowWindow(Application.Handle(), SW_HIDE);
    if (ShellHasDllGetVersion()) {
        SHELLFLAGSTATE state;
        std::memset(&state, 0, sizeof(state));
        SHGetSettings(&state, SSF_SHOWALLOBJECTS | SSF_SHOWSYSFILES);
        unsigned char first = 0;
        std::memcpy(&first, &state, 1);
        ShowSystemFiles = (first & 0x08) != 0;
        ShowHiddenItems = (first & 0x01) != 0;
        if (ShowHiddenItems) ShowSystemFiles = true;
    } else {
        ShowHiddenItems = false;
        ShowSystemFiles = false;
    }
}

void Tlarkspinmainform::FormActivate(TComponent*) { lkMainMenu.Popup(MenuPoint.x, MenuPoint.y); }

void Tlarkspinmainform::AppDeactivate(TComponent*) { Close(); }

void Tlarkspinmainform::FormDestroy(TComponent*) {
    FreeBanner();
    FreeMenuList();
}

void Tlarkspinmainform::DrawMargin(const RECT& Rect, HDC Canvas, TColor Color) {
    PaintBanner(Rect, Canvas, Color);
}

void Tlarkspinmainform::lkMainMenuDrawMargin(TComponent*, const RECT& Rect) {
    DrawMargin(Rect, lkMainMenu.Canvas(), BannerColor);
}

bool ShellHasDllGetVersion() {
    HMODULE shell = LoadLibraryA("shell32.dll");
    if (shell == nullptr) return false;
    const bool found = GetProcAddress(shell, "DllGetVersion") != nullptr;
    FreeLibrary(shell);
    return found;
}

void Tlarkspinmainform::ShowMainMenu(TComponent*) {
    // Every activation of the form pops the menu up again; the top level is made on
    // the first one only, so a later one shows the same items with the same image
    // list. An error on the way (the shortcut object can't be made) leaves the menu
    // empty, and a later activation then shows nothing rather than the error again.
    if (topLevelMade_) return;
    topLevelMade_ = true;

    const std::string argument = Params.size() > 1 ? Params[1] : std::string();
    const std::string program = Params.empty() ? Application.ExeName() : Params[0];
    LPITEMIDLIST root = nullptr;
    if (argument.empty()) {
        root = GetPath(DesktopFolder, ExtractFileDir(program));
    } else {
        const Designator designator = ParseDesignator(argument);
        switch (designator.kind) {
            case DesignatorKind::IdList:
                root = TextToIdList(designator.payload);
                if (!IsValidIdList(root)) {
                    FreeIdList(root);
                    root = nullptr;
                }
                break;
            case DesignatorKind::Shortcut:
                root = ShortcutToIdList(SfLinkPath(program, designator.payload));
                break;
            case DesignatorKind::Path: {
                std::string path = designator.payload;
                if (path.back() != '\\') path += '\\';
                root = GetPath(DesktopFolder, path);
                break;
            }
        }
    }
    RootRecord.IdList = root;

    if (root == nullptr || DesktopFolder == nullptr) {
        showempty(&lkMainMenu.Items);
        return;
    }

    TImageList* images = lkMainMenu.CreateImageList();
    lkMainMenu.Images = images;
    images->SetHandle(GetSystemImageList());
    images->ShareImages = true;
    images->SetBkColor(TImageList::NoColor);
    images->BlendColor = TImageList::NoColor;
    images->Masked = true;

    // The empty list names the desktop itself, which the listing takes as null.
    if (root->mkid.cb == 0) {
        RootRecord.IdList = nullptr;
        FreeIdList(root);
    }
    ShowMenu(&lkMainMenu.Items, RootRecord.IdList);
}

LPITEMIDLIST Tlarkspinmainform::GetPath(IShellFolder* folder, const std::string& path) {
    if (folder == nullptr) return nullptr;
    ULONG attributes = SFGAO_FOLDER | kDisplayBits;
    ULONG parsed = 0;
    LPITEMIDLIST list = nullptr;
    std::wstring wide = AnsiToWide(path);
    const HRESULT hr =
        folder->ParseDisplayName(Application.Handle(), nullptr, &wide[0], &parsed, &list, &attributes);
    if (hr != S_OK) {
        // A success code other than S_OK is not accepted, but a list handed back with
        // it is still ours to free.
        if (SUCCEEDED(hr)) FreeIdList(list);
        return nullptr;
    }
    if ((attributes & SFGAO_FOLDER) == 0 || (attributes & kDisplayBits) != 0) {
        FreeIdList(list);
        return nullptr;
    }
    return list;
}

HIMAGELIST GetSystemImageList() {
    SHFILEINFOA info;
    std::memset(&info, 0, sizeof(info));
    const DWORD_PTR result =
        SHGetFileInfoA("", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON);
    if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
    return reinterpret_cast<HIMAGELIST>(result);
}

void FinalizeMain() {
    MenuList.clear();
    MenuList.shrink_to_fit();
    if (DesktopFolder != nullptr) {
        DesktopFolder->Release();
        DesktopFolder = nullptr;
    }
}

int LarkspinMain(BOOL(WINAPI* readCursor)(LPPOINT)) {
    // The pointer first: the menu pops up where it stood when the program started.
    if (!readCursor(&MenuPoint)) {
        const DWORD code = GetLastError();
        try {
            throw AppError("A call to an OS function failed: " + SystemErrorText(HRESULT_FROM_WIN32(code)),
                           static_cast<long>(code));
        } catch (...) {
            Application.HandleException();
        }
        return 1;
    }
    Application.Initialize();
    Application.SetTitle("Larkspin");
    Application.CreateForm<Tlarkspinmainform>();
    Application.Run();
    Application.DestroyComponents();
    FinalizeMain();
    Application.Uninitialize();
    return 0;
}
