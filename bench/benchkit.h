// What the benchmark programs share: a millisecond clock, the median of a run's
// figures, a path parsed into its absolute list, and shortcut files made and read.
// Header only: each benchmark is one source file.
#pragma once
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shlobj.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "handles.h"

// Milliseconds on the performance counter.
inline double NowMs() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The median; 0 for no figures.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The desktop's parsing of a path; null when the path names nothing. Lists parsed from
// the desktop are absolute.
inline UniqueAbsoluteList ParsePath(IShellFolder* desktop, std::wstring path) {
    UniqueRelativeList list;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, &path[0], nullptr, PidlOut(list), nullptr)))
        return {};
    return UniqueAbsoluteList(static_cast<PIDLIST_ABSOLUTE>(list.release()));
}

// A whole file's bytes; empty when it can't be read.
inline std::vector<unsigned char> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes a shortcut file at link (an ASCII path) whose target is the path target.
inline bool MakeShortcut(const std::string& link, const std::string& target) {
    ComPtr<IShellLinkA> shell;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&shell)))) {
        return false;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(shell->SetPath(target.c_str())) || FAILED(shell.As(&file))) return false;
    const std::wstring wide(link.begin(), link.end());
    return SUCCEEDED(file->Save(wide.c_str(), TRUE));
}
