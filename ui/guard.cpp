#include "guard.h"

namespace {

// Set by the application when it is made, before any window exists.
TErrorHandler gHandler = nullptr;
void* gContext = nullptr;

}  // namespace

void SetErrorHandler(TErrorHandler handler, void* context) noexcept {
    gHandler = handler;
    gContext = handler != nullptr ? context : nullptr;
}

void* ErrorHandlerContext() noexcept { return gContext; }

void HandleGuardedError() noexcept {
    if (gHandler != nullptr) gHandler(gContext);
}
