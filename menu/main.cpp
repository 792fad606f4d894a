// The main unit of larkspin: its globals, the start of the program, the main form's
// life with its state, the resolution of the menu's root, and an item's context menu
// with the commands chosen from it.
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shellapi.h>
#include <shlobj.h>
// IImageList, the object behind a system image list of another size.
#include <commoncontrols.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "apperror.h"
#include "application.h"
#include "comerror.h"
#include "dpiscale.h"
#include "handles.h"
#include "lkcore.h"
#include "mainform.h"
#include "resolver.h"
#include "screendpi.h"
#include "standby.h"
#include "standbylink.h"
#include "systemfunctions.h"
#include "systemtheme.h"
#include "utf.h"

POINT MenuPoint{0, 0};
Tlarkspinmainform* larkspinmainform = nullptr;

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
    // Letters move through the items; the Apps key, Shift+F10 and Shift with a right
    // click bring an item's shell commands.
    lkMainMenu.TypeToSelect = true;
    lkMainMenu.OnItemContextMenu = [this](const TContextMenuRequest& request) {
        return ShowItemContextMenu(request);
    };
    // An item dragged with the left button goes where it is dropped, as from a folder.
    lkMainMenu.OnItemDrag = [this](const TItemDragRequest& request) { return DragItem(request); };

    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
    OnShow = [this](TComponent* sender) { FormShow(sender); };
    OnActivate = [this](TComponent* sender) { FormActivate(sender); };
    OnDestroy = [this](TComponent* sender) { FormDestroy(sender); };

    // The command line as the system has it (UTF-16, so that a path in any script comes
    // through), split by the program's own rules.
    std::vector<std::string> args = SplitCommandLine(WideToUtf8(GetCommandLineW()));
    Params.push_back(Application.ExeName());
    for (std::size_t i = 1; i < args.size(); ++i) Params.push_back(args[i]);
    if (larkspinmainform == nullptr) larkspinmainform = this;
}

void Tlarkspinmainform::FormCreate(TComponent*) {
    state_ = std::make_unique<TLarkspinState>();
    TLarkspinState& state = *state_;
    // A bad setting or picture is reported, and the menu then simply has no banner:
    // the rest of the creation still runs so that the menu works.
    try {
        // The banner is fitted to the monitor where the menu will pop up.
        lkMainMenu.LeftMargin = state.Banner.Load(MenuScreenAt(MenuPoint.x, MenuPoint.y));
    } catch (...) {
        lkMainMenu.LeftMargin = 0;
        Application.HandleException();
    }
    SetLeft(OffScreenLeft());
    SHGetDesktopFolder(&state.DesktopFolder);
    state.AddMenuRecord(&state.RootRecord);
    Application.OnDeactivate = [this](TComponent* sender) { AppDeactivate(sender); };
}

void Tlarkspinmainform::FormShow(TComponent*) {
    ShowWindow(Application.Handle(), SW_HIDE);
    if (!state_) return;
    TLarkspinState& state = *state_;
    if (ShellHasDllGetVersion()) {
        SHELLFLAGSTATE settings{};
        SHGetSettings(&settings, SSF_SHOWALLOBJECTS | SSF_SHOWSYSFILES);
        state.ShowSystemFiles = settings.fShowSysFiles != 0;
        state.ShowHiddenItems = settings.fShowAllObjects != 0;
        if (state.ShowHiddenItems) state.ShowSystemFiles = true;
    } else {
        state.ShowHiddenItems = false;
        state.ShowSystemFiles = false;
    }
    // The user's colours, with the view settings: the menu and the shell's context menus
    // follow them.
    lkMainMenu.Theme = ReadMenuTheme();
    FollowAppTheme(lkMainMenu.Theme);
}

void Tlarkspinmainform::FormActivate(TComponent*) {
    // The form becomes active again when a context command's dialog on this thread
    // closes: the menu does not come back after a command, nor once the program ends.
    if (!state_ || Application.Terminated() || state_->CommandRun) return;
    lkMainMenu.Popup(MenuPoint.x, MenuPoint.y);
}

namespace {

// The look at a context command's windows, four times a second while they are open.
const UINT kWatchInterval = 250;

bool IsThreadOfThisProcess(DWORD thread) {
    if (thread == 0) return false;
    const UniqueHandle handle(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread));
    return handle && GetProcessIdOfThread(handle.get()) == GetCurrentProcessId();
}

struct TWindowCount {
    HWND ownForm;
    HWND ownApplication;
    int others;
};

BOOL CALLBACK CountCommandWindow(HWND window, LPARAM data) {
    auto* count = reinterpret_cast<TWindowCount*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    if (window == count->ownForm || window == count->ownApplication) return TRUE;
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (lstrcmpW(className, L"#32768") == 0) return TRUE;  // a menu of ours
    ++count->others;
    return TRUE;
}

void CALLBACK WatchTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    if (larkspinmainform != nullptr) GuardedCall([] { larkspinmainform->CheckCommandWindows(); });
}

}  // namespace

void Tlarkspinmainform::AppDeactivate(TComponent*) {
    if (!state_) {
        Close();
        return;
    }
    // Not while a context command runs, nor when one of its windows (or another window
    // of this process) took activation: the program waits for them.
    TCommandWatch& watch = state_->CommandWatch;
    const bool toOwnProcess = IsThreadOfThisProcess(Application.DeactivatedTo());
    if (watch.Deactivated(toOwnProcess, CommandWindowsOpen())) {
        Close();
    } else if (watch.Watching()) {
        WatchCommandWindows();
    }
}

TContextMenuAnswer Tlarkspinmainform::ShowItemContextMenu(const TContextMenuRequest& request) {
    TContextMenuAnswer answer;
    if (!state_ || request.Item == nullptr) return answer;
    TMenuRecord* record = state_->RecordOf(*request.Item);
    if (record == nullptr || record->IdList == nullptr) return answer;
    // The item's whole list; folders have their commands too.
    const PCIDLIST_ABSOLUTE list = AbsoluteIdList(*record);
    if (list == nullptr) return answer;
    TShellItemMenu::TResult shown = state_->ItemMenu.Show(list, request.At, request.Extended);
    answer.Shown = shown.Shown;
    if (shown.Invoke) {
        answer.Command = [this, invoke = std::move(shown.Invoke)] { RunItemCommand(invoke); };
    }
    return answer;
}

void Tlarkspinmainform::RunItemCommand(const std::function<void()>& invoke) {
    if (!state_) return;
    TCommandWatch& watch = state_->CommandWatch;
    state_->CommandRun = true;
    watch.Started();
    try {
        invoke();
    } catch (...) {
        watch.Ended(true);
        WatchCommandWindows();
        throw;
    }
    if (watch.Ended(CommandWindowsOpen())) {
        Close();
    } else {
        WatchCommandWindows();
    }
}

bool Tlarkspinmainform::CommandWindowsOpen() const {
    if (TShellItemMenu::ShellThreadsRunning()) return true;
    if (state_ && state_->ItemDrag.DataInUse()) return true;  // a drop target still reads
    TWindowCount count{Handle(), Application.Handle(), 0};
    EnumWindows(&CountCommandWindow, reinterpret_cast<LPARAM>(&count));
    return count.others > 0;
}

void Tlarkspinmainform::WatchCommandWindows() {
    if (state_ && state_->WatchTimer == 0) {
        state_->WatchTimer = SetTimer(nullptr, 0, kWatchInterval, &WatchTimerProc);
    }
}

void Tlarkspinmainform::CheckCommandWindows() {
    if (state_ && state_->CommandWatch.Check(CommandWindowsOpen())) Close();
}

void Tlarkspinmainform::FormDestroy(TComponent*) {
    if (!state_) return;
    TLarkspinState& state = *state_;
    if (state.WatchTimer != 0) KillTimer(nullptr, std::exchange(state.WatchTimer, 0));
    state.Banner.Free();
    state.FreeMenuList();
    state_.reset();
}

void Tlarkspinmainform::DrawMargin(const RECT& Rect, HDC Canvas, TColor Color) {
    if (state_) state_->Banner.Paint(Rect, Canvas, Color);
}

void Tlarkspinmainform::lkMainMenuDrawMargin(TComponent*, const RECT& Rect) {
    if (!state_) return;
    const TBanner& banner = state_->Banner;
    DrawMargin(Rect, lkMainMenu.Canvas(),
               BannerFillColor(banner.BannerColor, banner.UserPicture, lkMainMenu.Theme));
}

bool ShellHasDllGetVersion() { return ModuleExports(L"shell32.dll", "DllGetVersion"); }

void Tlarkspinmainform::ShowMainMenu(TComponent*) {
    // Every activation of the form pops the menu up again; the top level is made on
    // the first one only, so a later one shows the same items with the same image
    // list. An error on the way (the shortcut object can't be made) leaves the menu
    // empty, and a later activation then shows nothing rather than the error again.
    if (!state_ || state_->TopLevelMade) return;
    state_->TopLevelMade = true;
    // The state's desktop folder and root record, by the names the root's resolution
    // knows them by.
    const ComPtr<IShellFolder>& DesktopFolder = state_->DesktopFolder;
    TMenuRecord& RootRecord = state_->RootRecord;

    const std::string argument = Params.size() > 1 ? Params[1] : std::string();
    const std::string program = Params.empty() ? Application.ExeName() : Params[0];
    // The root list is held here until it passes to the root record.
    UniqueIdList root = ResolveDesignator(argument, MenuRootRules(program),
                                          TShellParse{DesktopFolder.Get(), Application.Handle()})
                            .List;

    if (!root || !DesktopFolder) {
        RootRecord.IdList = root.release();
        showempty(&lkMainMenu.Items);
        return;
    }

    TImageList* images = lkMainMenu.CreateImageList();
    lkMainMenu.Images = images;
    // Small icons at the small-icon size of the menu's DPI, from the system's list of
    // that size (or the nearest, scaled) when the monitor's DPI is not the system's.
    const int iconSize = SystemMetricForDpi(SM_CXSMICON, lkMainMenu.Dpi());
    images->SetHandle(GetSystemImageList(iconSize));
    images->SetDrawSize(iconSize, iconSize);
    images->ShareImages = true;
    images->SetBkColor(TImageList::NoColor);
    images->BlendColor = TImageList::NoColor;
    images->Masked = true;

    // The empty list names the desktop itself, which the listing takes as null.
    if (root->mkid.cb == 0) root.reset();
    RootRecord.IdList = root.release();
    // A list the root resolved to is absolute.
    ShowMenu(&lkMainMenu.Items, static_cast<PCIDLIST_ABSOLUTE>(RootRecord.IdList));
}

LPITEMIDLIST Tlarkspinmainform::GetPath(IShellFolder* folder, const std::string& path) {
    return ParseOpenableFolder(folder, Application.Handle(), path);
}

HIMAGELIST GetSystemImageList() {
    // The shell's call for its two lists makes them and gives the small one without
    // working out any item's icon; the file-information call on an empty path also
    // works out that path's icon (under Wine about a tenth of a second, a third of the
    // time to the menu for a small folder). Both give the same list (shown by the form's
    // tests); the file-information call remains where the other gives none.
    HIMAGELIST large = nullptr;
    HIMAGELIST small = nullptr;
    if (Shell_GetImageLists(&large, &small) && small != nullptr) return small;
    SHFILEINFOW info{};
    const DWORD_PTR result =
        SHGetFileInfoW(L"", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_ICON | SHGFI_SMALLICON);
    const UniqueIcon unused(info.hIcon);  // made by the call too; not used
    return reinterpret_cast<HIMAGELIST>(result);
}

namespace {

int IconListSize(HIMAGELIST list) {
    int cx = 0;
    int cy = 0;
    return list != nullptr && ImageList_GetIconSize(list, &cx, &cy) ? cx : 0;
}

}  // namespace

HIMAGELIST GetSystemImageList(int iconSize) {
    HIMAGELIST small = GetSystemImageList();
    if (small == nullptr || IconListSize(small) == iconSize) return small;
    // The system's lists of other sizes hold the same icons at the same indexes. Older
    // systems lack SHGetImageList by name: the small list then, drawn scaled.
    const auto getImageList = SystemFunction<kSHGetImageList>();
    HIMAGELIST lists[3] = {small, nullptr, nullptr};
    int sizes[3] = {IconListSize(small), 0, 0};
    int count = 1;
    if (getImageList != nullptr) {
        for (const int kind : {SHIL_LARGE, SHIL_EXTRALARGE}) {
            void* list = nullptr;
            if (FAILED(getImageList(kind, __uuidof(IImageList), &list)) || list == nullptr) continue;
            // The shell keeps its lists for the process's life; the handle is the list
            // object itself, so our reference can go at once.
            lists[count] = static_cast<HIMAGELIST>(list);
            sizes[count] = IconListSize(lists[count]);
            static_cast<IUnknown*>(list)->Release();
            ++count;
        }
    }
    const int chosen = PickIconListSize(iconSize, sizes, count);
    return chosen >= 0 ? lists[chosen] : small;
}

bool ReadMenuPoint(BOOL(WINAPI* readCursor)(LPPOINT)) {
    if (readCursor(&MenuPoint)) return true;
    const DWORD code = GetLastError();
    Application.HandleException(
        AppError("A call to an OS function failed: " + SystemErrorText(HRESULT_FROM_WIN32(code)),
                 static_cast<long>(code)));
    return false;
}

int LarkspinMain(BOOL(WINAPI* readCursor)(LPPOINT)) {
    // Started by nimbeck with the standby switch as its one argument, the program gets
    // ready and waits for the parameter text; from then on it runs as if started with
    // that command line. The main form and its windows are made while it waits (hidden:
    // nothing in them depends on the folder, a setting or the monitor); the pointer, the
    // banner's settings, the view settings and the monitor's DPI are all read after the
    // hand-over, in the form's creation and showing, as at a start.
    const std::vector<std::string> args = SplitCommandLine(WideToUtf8(GetCommandLineW()));
    std::uint32_t standbyFor = 0;
    const bool standby = args.size() == 2 && ParseStandbySwitch(args[1], standbyFor);
    std::string parameters;
    std::unique_ptr<Tlarkspinmainform> ahead;
    if (standby) {
        Application.Initialize();
        Application.SetTitle("Larkspin");
        ahead = std::make_unique<Tlarkspinmainform>();
        ahead->MakeWindow();
        if (!WaitInStandby(standbyFor, parameters)) {
            ahead.reset();
            Application.Uninitialize();
            return 0;
        }
    }
    // The pointer first: the menu pops up where it stood when the program started.
    if (!ReadMenuPoint(readCursor)) {
        ahead.reset();
        if (standby) Application.Uninitialize();
        return 1;
    }
    if (!standby) {
        Application.Initialize();
        Application.SetTitle("Larkspin");
    }
    auto* form =
        ahead ? Application.CreateForm(std::move(ahead)) : Application.CreateForm<Tlarkspinmainform>();
    if (standby) form->Params = StandbyParams(parameters);
    Application.Run();
    Application.DestroyComponents();
    Application.Uninitialize();
    return 0;
}

std::vector<std::string> StandbyParams(const std::string& parameters) {
    std::vector<std::string> params{Application.ExeName()};
    for (std::string& arg : SplitCommandLine(parameters)) params.push_back(std::move(arg));
    return params;
}
