#include "main.h"

#include "FmxUtils.h"
#include "application.h"
#include "designator.h"
#include "lkUtils.h"
#include "systemtheme.h"

TTrayArray TrayArray;

namespace {

// How long after nimbeck's start, or a hand-over, the next standby larkspin starts: the
// icons, or the menu just handed over, get the machine to themselves first.
const UINT kStandbyDelay = 1000;

}  // namespace

std::string ProgramFolder() { return ExtractFileDir(Application.ExeName()); }

Tnimbeckmainform::Tnimbeckmainform() {
    Designed.Left = 216;
    Designed.Top = 200;
    Designed.ClientWidth = 112;
    Designed.ClientHeight = 27;
    Designed.Caption = "nimbeckmainform";
    // A tool window: never in the task bar or the Alt+Tab list.
    Designed.ExStyle = WS_EX_TOOLWINDOW;
    OnCreate = [this](TComponent* sender) { FormCreate(sender); };
    OnShow = [this](TComponent* sender) { FormShow(sender); };

    PopupMenu1.OwnerDraw = false;
    auto close = std::make_unique<TMenuItem>();
    close->Caption = u8"Schlie\u00DFen";
    close->OnClick = [this](TComponent* sender) { Schlieen1Click(sender); };
    Schlieen1 = PopupMenu1.Items.Add(std::move(close));
    auto run = std::make_unique<TMenuItem>();
    run->Caption = u8"Ausf\u00FChren";
    run->Default = true;
    run->OnClick = [this](TComponent* sender) { Ausfhren1Click(sender); };
    Ausfhren1 = PopupMenu1.Items.Add(std::move(run));
}

Tnimbeckmainform::~Tnimbeckmainform() {
    Standby.Stop();
    // Last to first: removing an icon makes the notification area move every icon to its
    // right, so the last one goes first (under Wine 100 icons take about 2.5 s to remove
    // this way, about 9 s first to last).
    while (!TrayIcons.empty()) TrayIcons.pop_back();
}

void Tnimbeckmainform::FormCreate(TComponent*) {
    // Just beyond the right edge of the whole desktop, off every monitor.
    SetLeft(OffScreenLeft());
    ShowTrayIcons();
}

void Tnimbeckmainform::FormShow(TComponent*) {
    ShowWindow(Application.Handle(), SW_HIDE);
    if (TrayArray.empty()) {
        Close();
        return;
    }
    for (const TTrayRecord& record : TrayArray) {
        if (record.Kind == TEntryKind::FolderMenu) {
            Standby.StartLater(record.ProgramFile, kStandbyDelay);
            break;
        }
    }
}

void Tnimbeckmainform::ShowTrayIcons() {
    ReadTrayList(ProgramFolder() + "nimbeck.lst",
                 [this](TTrayEntry entry) { AddtolkList(std::move(entry)); });
}

void Tnimbeckmainform::AddtolkList(TTrayEntry entry) {
    auto trayIcon = std::make_unique<TRxTrayIcon>();
    trayIcon->SetHint(entry.Hint);
    trayIcon->SetIcon(entry.Icon.release());
    TrayArray.push_back(MakeTrayRecord(ProgramFolder(), entry.Kind, entry.Target, entry.Parameter));
    trayIcon->Tag = static_cast<int>(TrayArray.size() - 1);
    trayIcon->OnDblClick = [this](TComponent* sender) { TrayItemDblClick(sender); };
    trayIcon->OnClick = [this](TComponent* sender, TMouseButton button, TShiftState shift, int x, int y) {
        TrayItemClick(sender, button, shift, x, y);
    };
    TrayIcons.push_back(std::move(trayIcon));
}

void Tnimbeckmainform::TrayItemClick(TComponent* sender, TMouseButton button, TShiftState, int x, int y) {
    if (button != mbRight) return;
    PopupMenu1.PopupComponent = sender;
    // The system draws this menu: dark where it offers that and the user chose it.
    FollowAppTheme(ReadMenuTheme());
    PopupMenu1.PopupFor(Handle(), x, y);
}

void Tnimbeckmainform::TrayItemDblClick(TComponent* sender) {
    auto* trayIcon = dynamic_cast<TRxTrayIcon*>(sender);
    if (trayIcon == nullptr || trayIcon->Tag < 0 ||
        static_cast<std::size_t>(trayIcon->Tag) >= TrayArray.size()) {
        return;
    }
    const TTrayRecord& record = TrayArray[static_cast<std::size_t>(trayIcon->Tag)];
    if (record.Kind == TEntryKind::FolderMenu) {
        // The standby takes the parameter text as its command line; without one ready,
        // larkspin starts as a program of its own. Either way the next standby follows.
        const bool handed = Standby.HandOver(record.Parameters, Handle());
        if (!handed) StartFile(record.ProgramFile, record.Parameters, std::string(), SW_SHOWNORMAL, Handle());
        if (!Standby.Kept()) Standby.StartLater(record.ProgramFile, kStandbyDelay);
        return;
    }
    // What the shell makes of a failed start is its own affair.
    StartFile(record.ProgramFile, record.Parameters, std::string(), SW_SHOWNORMAL, Handle());
}

void Tnimbeckmainform::Ausfhren1Click(TComponent* sender) {
    auto* item = dynamic_cast<TMenuItem*>(sender);
    if (item == nullptr) return;
    TPopupMenu* menu = item->GetParentMenu();
    if (menu != nullptr && menu->PopupComponent != nullptr) TrayItemDblClick(menu->PopupComponent);
}

void Tnimbeckmainform::Schlieen1Click(TComponent*) { Close(); }
