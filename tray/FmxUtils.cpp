/*
 * Opens a file through the shell, converting its UTF-8 texts for the wide call.
 */
#include "FmxUtils.h"

#include <shellapi.h>

#include "utf.h"

HINSTANCE StartFile(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                    int showCmd, HWND window) {
    // The wide temporaries live until the call returns, so their pointers stay valid.
    return ShellExecuteW(window, nullptr, Utf8ToWide(fileName).c_str(), Utf8ToWide(params).c_str(),
                         Utf8ToWide(defaultDir).c_str(), showCmd);
}
