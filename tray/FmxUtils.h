#pragma once
// Starting a file through the shell.
#include <windows.h>

#include <string>

// ShellExecuteW with window, the default verb, file, parameters and folder (UTF-8 texts,
// handed on as UTF-16; empty texts are passed as empty strings) and the show command;
// returns that call's result.
HINSTANCE StartFile(const std::string& fileName, const std::string& params, const std::string& defaultDir,
                    int showCmd, HWND window);
