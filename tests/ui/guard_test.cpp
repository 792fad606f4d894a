// The guard at the system's calls into the program: an error that leaves the guarded
// call goes to the error handler that is set, whatever was thrown, and nowhere when
// none is set; the call itself never lets it out.
#include "guard.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void Record(void* context) {
    auto& errors = *static_cast<std::vector<std::string>*>(context);
    try {
        throw;
    } catch (const std::exception& error) {
        errors.push_back(error.what());
    } catch (...) {
        errors.push_back("?");
    }
}

TEST(Guard, ErrorsGoToTheHandlerOrNowhere) {
    std::vector<std::string> errors;
    SetErrorHandler(&Record, &errors);
    EXPECT_EQ(ErrorHandlerContext(), &errors);
    int calls = 0;
    GuardedCall([&] { ++calls; });
    GuardedCall([] { throw std::runtime_error("in a message"); });
    GuardedCall([] { throw 7; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(errors, (std::vector<std::string>{"in a message", "?"}));

    SetErrorHandler(nullptr, &errors);
    EXPECT_EQ(ErrorHandlerContext(), nullptr);
    GuardedCall([] { throw std::runtime_error("dropped"); });  // no handler: still not let out
    EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
