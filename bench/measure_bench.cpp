// measure_bench: what measuring the owner-drawn items of a large menu costs under Wine,
// and how much of it is the menu's own measuring. A TPopupMenu of N items (file names of
// 10 to 40 characters, some with "&" or "&&", some Cyrillic or Japanese, every 50th a
// separator, images as larkspin's menu has them, the banner's margin, the caption bound of
// the screen) is measured five ways, each the median of several rounds:
//   direct     the menu's MeasureItem called for every item
//   message    WM_MEASUREITEM sent to the menu's window for every item (its handler)
//   tracked    the menu's handle shown by the system (TrackPopupMenu, closed as soon as
//              it is idle), its owner answering each WM_MEASUREITEM with MeasureItem:
//              the time from the first WM_MEASUREITEM to the last, and the whole call
//   constant   the same, the owner answering every item with one fixed size: what the
//              system itself spends per owner-drawn item
//   text       a menu of N plain text items that the system measures itself (the
//              resident bound's menu): the whole call
//
//   measure_bench.exe [N] [ROUNDS]     defaults 1000 and 7
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchkit.h"
#include "menus.h"

namespace {

std::string Caption(int k) {
    static const char* const kStems[] = {
        "report",
        "Meeting notes & plans",
        "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82",
        "holiday photos 2025",
        "a",
        "Invoice_0042-final-FINAL",
        "R&&D budget",
        "setup",
        "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\x95\xe3\x82\xa1\xe3\x82\xa4\xe3\x83\xab"};
    const int stems = static_cast<int>(sizeof(kStems) / sizeof(kStems[0]));
    char number[16];
    std::snprintf(number, sizeof(number), " %04d.txt", k);
    return std::string(kStems[k % stems]) + number;
}

// The owner of the tracked menu: answers WM_MEASUREITEM with the menu's own measuring
// (or, without a menu, with one fixed size) and notes when the first and the last came.
struct TTracked {
    TPopupMenu* menu = nullptr;
    double first = 0;
    double last = 0;
    int measured = 0;
};
TTracked gTracked;

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_MEASUREITEM: {
            const double now = NowMs();
            if (gTracked.measured++ == 0) gTracked.first = now;
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            SIZE size{200, 20};
            if (gTracked.menu != nullptr)
                size = gTracked.menu->MeasureItem(*reinterpret_cast<TMenuItem*>(measure->itemData));
            measure->itemWidth = static_cast<UINT>(size.cx);
            measure->itemHeight = static_cast<UINT>(size.cy);
            gTracked.last = NowMs();
            return TRUE;
        }
        case WM_DRAWITEM:
            return TRUE;
        case WM_ENTERIDLE:
            // Shown and waiting for the user: measured and drawn, so closed.
            EndMenu();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

struct TTrackFigures {
    std::vector<double> measuring;  // first WM_MEASUREITEM to the last
    std::vector<double> whole;      // the whole TrackPopupMenu
};

// Shows menu from owner once and notes its figures; menuItems answers the measuring, or
// nullptr for the fixed size.
void Track(HWND owner, HMENU menu, TPopupMenu* menuItems, TTrackFigures& figures) {
    gTracked = TTracked{menuItems};
    SetForegroundWindow(owner);
    const double start = NowMs();
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD | TPM_NONOTIFY, 10, 10, 0, owner, nullptr);
    figures.whole.push_back(NowMs() - start);
    if (gTracked.measured > 0) figures.measuring.push_back(gTracked.last - gTracked.first);
}

void Print(const char* name, const std::vector<double>& figures, int count) {
    if (figures.empty()) {
        std::printf("  %-22s no figures\n", name);
        return;
    }
    const double median = Median(figures);
    std::printf("  %-22s %8.2f ms  %6.1f us an item\n", name, median, median * 1000.0 / count);
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;

    TPopupMenu menu;
    menu.MinTextOffset = 10;
    menu.LeftMargin = 24;
    TImageList* images = menu.CreateImageList();
    images->SetDrawSize(16, 16);
    menu.Images = images;
    std::vector<TMenuItem*> items;
    for (int k = 0; k < count; ++k) {
        auto item = std::make_unique<TMenuItem>();
        item->Caption = k % 50 == 49 ? std::string("-") : Caption(k);
        item->ImageIndex = k % 7;
        items.push_back(menu.Items.Add(std::move(item)));
    }
    menu.MaxCaptionWidth = CaptionWidthBound(MenuScreenAt(10, 10));

    long long check = 0;
    std::vector<double> direct, message;
    for (int round = 0; round < rounds; ++round) {
        const double start = NowMs();
        for (TMenuItem* item : items) check += menu.MeasureItem(*item).cx;
        direct.push_back(NowMs() - start);
    }
    for (int round = 0; round < rounds; ++round) {
        const double start = NowMs();
        for (TMenuItem* item : items) {
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            measure.itemData = reinterpret_cast<ULONG_PTR>(item);
            SendMessageW(menu.WindowHandle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
            check += measure.itemWidth;
        }
        message.push_back(NowMs() - start);
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"MeasureBenchOwner";
    RegisterClassW(&wc);
    HWND owner = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 wc.hInstance, nullptr);
    TTrackFigures tracked, constant, text;
    for (int round = 0; round < rounds; ++round) {
        // Made anew each time: the system measures a menu's items once.
        Track(owner, menu.CreateHandle(), &menu, tracked);
        Track(owner, menu.CreateHandle(), nullptr, constant);
        HMENU plain = CreatePopupMenu();
        for (int k = 0; k < count; ++k) {
            char number[32];
            std::snprintf(number, sizeof(number), "file%05d.txt", k);
            AppendMenuA(plain, MF_STRING, static_cast<UINT_PTR>(k + 1), number);
        }
        Track(owner, plain, nullptr, text);
        DestroyMenu(plain);
    }
    DestroyWindow(owner);

    std::printf("measure_bench: %d items, %d rounds, medians\n", count, rounds);
    Print("direct MeasureItem", direct, count);
    Print("WM_MEASUREITEM sent", message, count);
    Print("tracked: measuring", tracked.measuring, count);
    Print("tracked: whole call", tracked.whole, count);
    Print("constant: measuring", constant.measuring, count);
    Print("constant: whole call", constant.whole, count);
    Print("text items: whole call", text.whole, count);
    std::printf("  (checksum %lld)\n", check);
    return 0;
}
