#pragma once
// How nimbeck hands a folder designator to a larkspin that it started in standby: the
// switch that starts larkspin so, the class of the window through which the standby
// takes the designator, and the bytes of that message (a WM_COPYDATA block). Platform
// free, so that both sides' rules are tested natively.
//
// nimbeck starts "larkspin.exe --standby=<nimbeck's process id>". The standby gets ready
// for a menu, then waits, hidden, for one message to a window of kStandbyClass: the
// block's tag is kStandbyTag and its bytes are the parameter text that nimbeck would
// otherwise have given larkspin's command line, in UTF-16 (little-endian code units, no
// terminating zero). From there on the standby is a larkspin started with that command
// line. It ends, unused, when that process ends.
#include <cstddef>
#include <cstdint>
#include <string>

// The switch, followed by the waiting process's id in decimal digits.
constexpr char kStandbySwitch[] = "--standby=";
// The window class of a waiting standby (a message-only window).
constexpr wchar_t kStandbyClass[] = L"LarkspinStandbyWindow";
// The tag of the data block ("LKSB").
constexpr std::uint32_t kStandbyTag = 0x4C4B5342u;
// The most code units a parameter text may have: what a command line holds.
constexpr std::size_t kStandbyMaxUnits = 32767;

// The standby's argument for the process with this id.
std::string StandbySwitch(std::uint32_t processId);
// The process id of a standby switch: the switch followed by decimal digits only (at
// most ten, no sign) giving a number from 1 to 0xFFFFFFFF. False for anything else,
// which is then an ordinary argument.
bool ParseStandbySwitch(const std::string& argument, std::uint32_t& processId);

// The data block's bytes for a parameter text in UTF-8; false when the text is longer
// than kStandbyMaxUnits code units or holds a zero character (no command line could
// carry it).
bool EncodeStandbyData(const std::string& parameters, std::string& bytes);
// The parameter text of a data block, in UTF-8: false when the block has an odd number
// of bytes, more than kStandbyMaxUnits code units, or a zero code unit.
bool DecodeStandbyData(const void* data, std::size_t bytes, std::string& parameters);
