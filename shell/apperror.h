#pragma once
// The one exception type of both programs: a platform failure (a COM result code, a
// registry value of the wrong type, an unreadable bitmap) carried up to the place that
// shows it in a message box. Free of Windows headers so platform-free code can use it.
#include <stdexcept>
#include <string>

class AppError : public std::runtime_error {
public:
    explicit AppError(const std::string& message, long code = 0) : std::runtime_error(message), code_(code) {}
    // The platform's result code (an HRESULT for COM errors), 0 when there is none.
    long Code() const noexcept { return code_; }

private:
    long code_;
};
