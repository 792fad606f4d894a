// Prints what Windows itself reads from a program file: its fixed file version, the
// product name and description of its version information, how many icons it holds
// and the size of the first one at the system's large and small sizes.
//     fileinfo.exe PROGRAM
#include <windows.h>
// (shellapi.h needs windows.h before it)
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string VersionText(const std::vector<char>& block, const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        value == nullptr) {
        return std::string();
    }
    return std::string(value);
}

int IconWidth(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectA(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* path = argv[1];
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeA(path, &handle);
    std::vector<char> block(size > 0 ? size : 1);
    if (size > 0 && GetFileVersionInfoA(path, 0, size, block.data())) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length) &&
            fixed != nullptr) {
            std::printf("version=%lu.%lu.%lu.%lu\n",
                        static_cast<unsigned long>(HIWORD(fixed->dwFileVersionMS)),
                        static_cast<unsigned long>(LOWORD(fixed->dwFileVersionMS)),
                        static_cast<unsigned long>(HIWORD(fixed->dwFileVersionLS)),
                        static_cast<unsigned long>(LOWORD(fixed->dwFileVersionLS)));
        }
        std::printf("product=%s\n", VersionText(block, "ProductName").c_str());
        std::printf("description=%s\n", VersionText(block, "FileDescription").c_str());
    }
    std::printf("icons=%u\n", ExtractIconExA(path, -1, nullptr, nullptr, 0));
    HICON large = nullptr;
    HICON small = nullptr;
    ExtractIconExA(path, 0, &large, &small, 1);
    std::printf("large=%d\nsmall=%d\n", IconWidth(large), IconWidth(small));
    if (large != nullptr) DestroyIcon(large);
    if (small != nullptr) DestroyIcon(small);
    return 0;
}
