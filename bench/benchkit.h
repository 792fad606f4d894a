// What the benchmark programs share: a millisecond clock, the median of a run's
// figures, and a path parsed into its absolute list. Header only: each benchmark is one
// source file.
#pragma once
#include <windows.h>
// The shell's headers need <windows.h> first.
#include <shlobj.h>

#include <algorithm>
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
