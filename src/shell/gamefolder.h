// Where the game finds its data and where it keeps the player's files.
//
// The game folder holds data/ and is the working directory while the game runs, so every stored
// path (levels, saves, the level list) stays "data/..." relative to it. It is the executable's own
// folder (a checkout's build/game, a portable copy) or, for an installed game, the data folder
// beside the executable's: PREFIX/share/games/tumbro for PREFIX/games/tumbro.
//
// The player's files (settings, save, level list, last-started log, screenshots) stay in the game
// folder while it can be written. Otherwise they go to per-user folders: the settings to
// $XDG_CONFIG_HOME/tumbro, the rest to $XDG_DATA_HOME/tumbro, and a file there is read in place of
// the shipped one.
#pragma once

#include <string>

constexpr const char* INSTALLED_DATA_FOLDER = "../share/games/tumbro";
constexpr const char* PLAYER_FOLDER_NAME = "tumbro";

// The game folder for an executable path, and whether it is an installed one; empty when neither
// the executable's folder nor the installed layout holds a data/ folder.
std::string findGameFolder(const std::string& executablePath, bool* installed);

// True when the folder holds a data/ folder.
bool folderHoldsGameData(const std::string& folder);

// False for a folder the player may not change: no write permission bit at all (this holds for
// root too, who passes every permission check) or a failing write-access check (a read-only
// mount, another owner). Nothing is created to find out.
bool folderWritable(const std::string& folder);

// Makes the game folder of the running executable the working directory and chooses where the
// player's files go. Returns false (and changes nothing) when no game folder is found.
bool enterGameFolder(const std::string& executablePath);

// Chooses per-user folders (true) or the game folder (false) for the player's files, reading
// XDG_CONFIG_HOME, XDG_DATA_HOME and HOME as they are now.
void usePlayerFolders(bool perUser);

// The file to read for a player file named relative to the game folder: the per-user copy when
// there is one, the game folder's otherwise.
std::string playerFileToRead(const char* relative);
// The file to write for it, with its per-user folder created when needed.
std::string playerFileToWrite(const char* relative);

// The settings file to read and the one to write; shipped is the game folder's own.
std::string settingsFileToRead(const std::string& shipped);
std::string settingsFileToWrite(const std::string& shipped);
