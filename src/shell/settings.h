// The INI settings: one table of keys, read at start-up and written back at shutdown.
#pragma once

constexpr const char* SETTINGS_SECTION = "Tumbro";

// The executable's path with the text after the last dot of its file name replaced by "ini".
void makeIniPath(const char* executablePath, char* out, int outSize);
// Fills GameState.iniPath from the running executable (the file beside it, or the per-user one)
// and reads the settings: the per-user file when there is one, else the file beside the executable.
void readSettings();
// Reads the settings table from the file named by GameState.iniPath.
void readSettingsFrom(const char* path);
// Writes the keys that go back to the file, in their order. False when the file could not be written.
bool writeSettings(const char* path);
