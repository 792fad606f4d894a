#pragma once
// When larkspin ends after the user ran a command from an item's context menu. No
// Windows calls: the caller says whether windows of the command are open.
//
// After a choice from the folder menu the program ends when it loses activation. A
// context command may instead open windows of this very process, on this thread or on
// one of the shell's (a confirmation, a property sheet): the program must not end under
// them, nor linger once they are gone. So:
// - while the command runs, a loss of activation does not end the program;
// - when it has returned, the program ends at once unless windows of the command are
//   open; then it ends as soon as a look (Check, made periodically) finds none;
// - losing activation to a window of this process never ends the program: it starts
//   the same watch.
// "Windows of the command" are the visible top-level windows of this process other than
// the program's own, and shell threads that still hold the process (they may be about
// to open one).
class TCommandWatch {
public:
    // A command is about to run.
    void Started();
    // The command has returned. True: end now.
    bool Ended(bool windowsOpen);
    // The program lost activation, toOwnProcess when to a window of this process. True:
    // end now.
    bool Deactivated(bool toOwnProcess, bool windowsOpen);
    // The periodic look while Watching. True: end now.
    bool Check(bool windowsOpen) const;

    bool Running() const { return running_; }
    // Windows of a command are (or may be) open: the program waits for them.
    bool Watching() const { return watching_; }

private:
    bool running_ = false;
    bool watching_ = false;
};
