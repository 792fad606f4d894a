#pragma once
// Starting a file through the shell.
#include <windows.h>

#include <string>

// ShellExecuteA with window, the default verb, file, parameters and folder (empty texts
// are passed as empty strings) and the show command; returns that call's result.
HINSTANCE StartFile(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                    int showCmd, HWND window);
