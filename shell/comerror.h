#pragma once
#include <windows.h>

#include <string>

#include "apperror.h"

// The system's message text for a result code, without the trailing line break.
std::string SystemErrorText(HRESULT code);
// Raises AppError with the system's text for code.
[[noreturn]] void RaiseComError(HRESULT code);
