#include "FmxUtils.h"

#include <shellapi.h>

HINSTANCE StartFile(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                    int showCmd, HWND window) {
    return ShellExecuteA(window, nullptr, fileName.c_str(), params.c_str(), defaultDir.c_str(), showCmd);
}
