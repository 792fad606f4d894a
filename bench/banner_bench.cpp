// banner_bench: how long the banner takes to load at start and to paint while the menu
// is up.
//
// Build with the mingw preset (target banner_bench) and run it under Wine by hand:
//   cmake --preset mingw && cmake --build build/mingw --target banner_bench
//   WINEDEBUG=-all /usr/lib/wine/wine64 build/mingw/bench/banner_bench.exe
// It writes its pictures under %TEMP% (lk_banner_bench_*.bmp) and points the settings
// value "Bitmap" of the current user at them in turn, so run it in a throw-away prefix;
// the settings key is deleted at the end. Prints the median milliseconds of each step.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "banner.h"
#include "handles.h"

namespace {

constexpr const char* kKey = "Software\\Orrinwick Software\\Larkspin";

double MedianMs(int runs, const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::string WritePicture(int width, int height) {
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "lk_banner_bench_" + std::to_string(width) + "x" +
                             std::to_string(height) + ".bmp";
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    const std::uint32_t image = stride * static_cast<std::uint32_t>(height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + image;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biSizeImage = image;
    std::vector<char> pixels(image);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 7);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof(file));
    out.write(reinterpret_cast<const char*>(&info), sizeof(info));
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    return path;
}

void SetBitmapValue(const std::string& path) {
    UniqueKey key;
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, HandleOut(key), nullptr);
    RegSetValueExA(key.get(), "Bitmap", 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                   static_cast<DWORD>(path.size() + 1));
}

}  // namespace

int main() {
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    TBanner banner;
    std::printf("load, built-in picture 25 x 140: %.3f ms\n", MedianMs(50, [&banner] { banner.Load(); }));

    struct Size {
        int width, height, runs;
    };
    for (const Size& size : {Size{60, 400, 50}, Size{1000, 1000, 10}, Size{4000, 4000, 3}}) {
        SetBitmapValue(WritePicture(size.width, size.height));
        std::printf("load, file picture %d x %d (24 bits): %.3f ms\n", size.width, size.height,
                    MedianMs(size.runs, [&banner] { banner.Load(); }));
    }

    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    banner.Load();
    {
        HDC screen = GetDC(nullptr);
        const UniqueDC dc(CreateCompatibleDC(screen));
        const UniqueBitmap target(CreateCompatibleBitmap(screen, 40, 600));
        ReleaseDC(nullptr, screen);
        const TSelectedObject selected(dc.get(), target.get());
        std::printf("paint, margin 27 x 600: %.4f ms\n", MedianMs(2000, [&banner, &dc] {
                        banner.Paint(RECT{0, 0, 27, 600}, dc.get(), banner.BannerColor);
                    }));
    }
    banner.Free();
    RegDeleteTreeA(HKEY_CURRENT_USER, kKey);
    return 0;
}
