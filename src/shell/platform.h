// The small OS layer: the profile (INI) file, the executable's own path, a high-resolution
// counter and the console colour. Each call may happen at any time on the game thread.
#pragma once

#include <cstdint>
#include <string>

// The integer value of key in section, or fallback when the file, section or key is missing.
// A value is read as a decimal prefix (sign and digits); text without digits reads as 0, and a
// number beyond the int range as the nearest end of it.
int profileGetInt(const char* section, const char* key, int fallback, const char* path);

// Sets key=text in section, creating the file, the section or the key as needed. Every other
// line of the file is kept as it was. Writes through a temporary file renamed over the old one.
// Returns false when the file could not be written (the old file is then untouched).
bool profileWriteString(const char* section, const char* key, const char* text, const char* path);

// Full path of the running executable, or an empty string.
std::string ownExecutablePath();

uint64_t perfCounter();
uint64_t perfFrequency();

// Calls `lost` when the connection to the X display breaks, instead of Xlib's own handling, which
// ends the process through the exit handlers, where SDL's shutdown waits on the dead connection
// forever. `lost` must not return. Does nothing where the video driver does not use Xlib. Call
// after the video mode is set, so that the driver's library is loaded.
void onDisplayLost(void (*lost)());

// Foreground and background 0 to 15, as a console attribute fg + bg * 16. Writes an ANSI
// sequence when standard output is a terminal, nothing otherwise.
void setConsoleColor(int foreground, int background);
// The ANSI sequence for that colour pair (empty if a number is out of range).
std::string consoleColorSequence(int foreground, int background);
