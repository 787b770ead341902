// The small OS layer: the profile (INI) file, the executable's own path, a high-resolution
// counter and the console colour. Each call may happen at any time on the game thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The integer value of key in section, or fallback when the file, section or key is missing.
// A value is read as a decimal prefix (sign and digits); text without digits reads as 0, and a
// number beyond the int range as the nearest end of it.
int profileGetInt(const char* section, const char* key, int fallback, const char* path);
// The text of key in section, without blanks around it; false when the file, section or key is missing.
bool profileGetText(const char* section, const char* key, const char* path, std::string* text);
// A profile value as a number: a sign and digits at its start (what follows them is ignored),
// held to the int range. False when it does not begin with a number (empty, words).
bool profileNumber(const std::string& text, int* value);

// Sets key=text in section, creating the file, the section or the key as needed. Every other
// line of the file is kept as it was, and so are its byte-order mark and its line ends (LF, CRLF
// or CR). Writes with replaceFileContents; false when the file was not replaced.
bool profileWriteString(const char* section, const char* key, const char* text, const char* path);

// Sets several keys of one section at once, in one rewrite of the file.
bool profileWriteStrings(const char* section, const char* const keys[], const char* const texts[], int count,
                         const char* path);

// Opens a file for reading only when it is a regular file: a named pipe or a device would block
// the game or never end. Anything else is refused with a console line; nullptr then, and when the
// file is missing.
std::FILE* openRegularFile(const char* path);
// True when path names a regular file that can be read; a console line when it names anything else.
bool regularFileOrReport(const char* path);
// Replaces a file's contents through a temporary file, created exclusively (never through a link)
// in the same folder, given the old file's mode and renamed over it. A file that exists but is not
// a regular file, or that may not be written, is left alone with a console line. False when the
// file was not replaced (the old one is then untouched).
bool replaceFileContents(const char* path, const char* bytes, size_t size);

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
