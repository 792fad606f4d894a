#pragma once
// Stands in for one function that this test program imports from a system library.
#include <windows.h>

// Replaces the address that this program imports for dll!function with replacement, and
// puts the original back when it goes out of scope. The code under test is linked into
// the test program, so its calls go through this program's import table. A function the
// program does not import is a test failure.
class ImportHook {
public:
    ImportHook(const char* dll, const char* function, void* replacement);
    ~ImportHook();
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;

    // Whether the import was found and replaced.
    bool Active() const { return slot_ != nullptr; }
    // The function that was imported before, for a stand-in that passes calls on.
    template <class Function>
    Function Original() const {
        return reinterpret_cast<Function>(original_);
    }

private:
    void Write(void* value);

    void** slot_ = nullptr;
    void* original_ = nullptr;
};
