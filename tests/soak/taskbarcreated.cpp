// Sends "TaskbarCreated" to every top-level window, as the shell does when it has made
// its notification area anew, and waits each time until every window has answered.
//   taskbarcreated [count]    default 1
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1;
    const UINT message = RegisterWindowMessageA("TaskbarCreated");
    int answered = 0;
    for (int i = 0; i < count; ++i) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutA(HWND_BROADCAST, message, 0, 0, SMTO_ABORTIFHUNG, 10000, &result) != 0)
            ++answered;
    }
    std::printf("sent=%d answered=%d\n", count, answered);
    return answered == count ? 0 : 1;
}
