/*
 * Finds the folder that holds the shipped data, makes it the working directory and turns the names
 * of player files into paths to read or write. enterGameFolder has to run first: it searches with
 * findGameFolder, changes folder and has usePlayerFolders set the two per-user folder strings in
 * GameState. The four path functions depend on those strings: while they are empty, a name comes
 * back unchanged and resolves against the working directory.
 */
#include "shell/gamefolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "shell/gamestate.h"

namespace {

bool isFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Gives "." for a bare name and "/" for a name at the root. Each of these is its own parent, which
// is what ends the recursion in makeFolders.
std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An XDG base folder: the variable when it holds an absolute path (the standard ignores relative
// ones), else the home folder's default.
std::string baseFolder(const char* variable, const char* homeDefault) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  // Without an absolute HOME, the home folder comes from the user database. If that fails too, the
  // empty result tells usePlayerFolders that there is no home.
  if (!home || home[0] != '/') {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || home[0] != '/') return "";
  return std::string(home) + "/" + homeDefault;
}

void copyPath(char* out, const std::string& path) { std::snprintf(out, PLAYER_FOLDER_SIZE, "%s", path.c_str()); }

// Creates the folder and its missing parents, private to the player as the XDG folders should be.
bool makeFolders(const std::string& folder) {
  if (folder.empty()) return false;
  if (isFolder(folder)) return true;
  const std::string parent = folderOf(folder);
  // mkdir makes one level only, so parents come first: for /h/.local/share/tumbro with only /h
  // present, .local, share and tumbro are made in that order.
  if (parent != folder && !makeFolders(parent)) return false;
  // EEXIST with a folder in place means it appeared after the check above, which counts as
  // success.
  return mkdir(folder.c_str(), 0700) == 0 || (errno == EEXIST && isFolder(folder));
}

// A player file's place in the per-user data folder: screenshots keep their folder, the other
// files lie side by side under their own names.
std::string perUserDataFile(const char* relative) {
  const std::string path = relative;
  // data/a/list.txt becomes list.txt, so player files outside screenshots/ need different last
  // names to stay apart.
  const std::string name = path.compare(0, 12, "screenshots/") == 0 ? path : nameOf(path);
  return std::string(GameState.playerDataDir) + "/" + name;
}

// Testing one string is enough for the settings functions too, because usePlayerFolders sets both
// folders or leaves both empty.
bool perUser() { return GameState.playerDataDir[0] != '\0'; }

}  // namespace

bool folderHoldsGameData(const std::string& folder) { return isFolder(folder + "/data"); }

std::string findGameFolder(const std::string& executablePath, bool* installed) {
  *installed = false;
  // folderOf would turn an empty path into "." and the search would run in the current directory.
  if (executablePath.empty()) return "";
  const std::string own = folderOf(executablePath);
  if (folderHoldsGameData(own)) return own;
  const std::string shared = own + "/" + INSTALLED_DATA_FOLDER;
  if (!folderHoldsGameData(shared)) return "";
  *installed = true;
  return shared;
}

bool folderWritable(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0) return false;
  if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return access(folder.c_str(), W_OK) == 0;
}

bool enterGameFolder(const std::string& executablePath) {
  bool installed = false;
  const std::string folder = findGameFolder(executablePath, &installed);
  // The folder can be a relative path, so once chdir has succeeded the write check has to ask
  // about "." instead.
  if (folder.empty() || chdir(folder.c_str()) != 0) return false;
  // An installed tree is never written, even by an administrator who could.
  usePlayerFolders(installed || !folderWritable("."));
  return true;
}

void usePlayerFolders(bool perUser) {
  GameState.playerConfigDir[0] = '\0';
  GameState.playerDataDir[0] = '\0';
  if (!perUser) return;
  const std::string config = baseFolder("XDG_CONFIG_HOME", ".config");
  const std::string data = baseFolder("XDG_DATA_HOME", ".local/share");
  if (config.empty() || data.empty()) {
    std::printf("No home folder: the player's files stay in the game folder\n");
    return;
  }
  copyPath(GameState.playerConfigDir, config + "/" + PLAYER_FOLDER_NAME);
  copyPath(GameState.playerDataDir, data + "/" + PLAYER_FOLDER_NAME);
}

std::string playerFileToRead(const char* relative) {
  if (!perUser()) return relative;
  const std::string own = perUserDataFile(relative);
  return isRegularFile(own) ? own : relative;
}

std::string playerFileToWrite(const char* relative) {
  if (!perUser()) return relative;
  const std::string own = perUserDataFile(relative);
  makeFolders(folderOf(own));
  return own;
}

std::string settingsFileToRead(const std::string& shipped) {
  if (!perUser()) return shipped;
  const std::string own = std::string(GameState.playerConfigDir) + "/" + nameOf(shipped);
  return isRegularFile(own) ? own : shipped;
}

std::string settingsFileToWrite(const std::string& shipped) {
  if (!perUser()) return shipped;
  makeFolders(GameState.playerConfigDir);
  return std::string(GameState.playerConfigDir) + "/" + nameOf(shipped);
}
