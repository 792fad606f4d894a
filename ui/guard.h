#pragma once
// The guard at the places where the system calls into the program (window procedures,
// message hooks): no error may leave them into the system. An error that reaches a
// guard goes to the program's error handler; the application sets itself as that
// handler when it is made (it shows the error box). Where no handler is set the error
// is dropped, which still keeps it from the system. Free of Windows headers.

// Called inside a catch block, with the context it was set with: the error is the one
// being handled.
using TErrorHandler = void (*)(void* context);

// Sets the handler and its context (null: none).
void SetErrorHandler(TErrorHandler handler, void* context) noexcept;
// The context of the handler that is set; null when none is.
void* ErrorHandlerContext() noexcept;

// Hands the error being handled (call inside a catch block) to the handler.
void HandleGuardedError() noexcept;

// Runs f; an error that leaves it goes to the error handler.
template <class F>
void GuardedCall(F&& f) noexcept {
    try {
        f();
    } catch (...) {
        HandleGuardedError();
    }
}
