// When larkspin ends around a context command: a table of event sequences and the step
// at which the program ends.
#include "commandwatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One letter pair a step:
//   S  the command starts           E0/E1  it returns, its windows closed/open
//   D0/D1  activation goes to another program, windows closed/open
//   O0/O1  activation goes to a window of this process, windows closed/open
//   C0/C1  the periodic look, windows closed/open
// The result: the index of the step that ends the program (-1: still running).
int EndingStep(const std::string& steps) {
    TCommandWatch watch;
    for (std::size_t i = 0; i + 1 < steps.size(); i += 2) {
        const char kind = steps[i];
        const bool open = steps[i + 1] == '1';
        bool end = false;
        switch (kind) {
            case 'S':
                watch.Started();
                break;
            case 'E':
                end = watch.Ended(open);
                break;
            case 'D':
                end = watch.Deactivated(false, open);
                break;
            case 'O':
                end = watch.Deactivated(true, open);
                break;
            case 'C':
                end = watch.Check(open);
                break;
            default:
                ADD_FAILURE() << "unknown step " << kind;
        }
        if (end) return static_cast<int>(i / 2);
    }
    return -1;
}

TEST(CommandWatch, Table) {
    const struct {
        const char* name;
        const char* steps;
        int ending;
    } cases[] = {
        {"no command: a loss of activation ends it, as always", "D0", 0},
        {"no command: nothing looked at periodically", "C0C0", -1},
        {"a command that opens nothing ends it when it returns", "S0E0", 1},
        {"a command that started another program", "S0D0E0", 2},
        {"a modal window on this thread: activation lost meanwhile", "S0D1D1E0", 3},
        {"a window of a shell thread stays open after the return", "S0E1C1C1D1C0", 5},
        {"activation lost to it does not end the program", "S0E1O1C1C0", 4},
        {"activation lost elsewhere while it is open", "S0E1D1C1D0", 4},
        {"activation lost to a window of this process without a command", "O1C1C1C0", 3},
        {"a second command while the first one's window is open", "S0E1S1C0E0", 4},
    };
    for (const auto& c : cases) EXPECT_EQ(EndingStep(c.steps), c.ending) << c.name;
}

TEST(CommandWatch, States) {
    TCommandWatch watch;
    EXPECT_FALSE(watch.Running());
    EXPECT_FALSE(watch.Watching());
    watch.Started();
    EXPECT_TRUE(watch.Running());
    EXPECT_FALSE(watch.Ended(true));
    EXPECT_FALSE(watch.Running());
    EXPECT_TRUE(watch.Watching());
}

}  // namespace
