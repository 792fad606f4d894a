#pragma once
// larkspin in standby: started by nimbeck with the standby switch, it gets ready for a
// menu and waits, hidden, for the parameter text that nimbeck would otherwise have put
// on its command line (base/standbylink.h).
#include <windows.h>

#include <cstdint>
#include <string>

// Loads what every menu needs and does not depend on the folder, the settings or the
// monitor (the shell's desktop folder, the system image list at the primary monitor's
// DPI), then waits for the hand-over. True with the parameter text once it came; false
// when the program is to end instead: the process waitingFor has ended (or can't be
// waited for), or the standby was told to close. The application must be initialised.
bool WaitInStandby(std::uint32_t waitingFor, std::string& parameters);
