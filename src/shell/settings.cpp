/*
 * Ties INI keys to fields of GameState through one table that drives both directions. On reading,
 * each entry's number or default goes through store, which forces it into its legal range before
 * it reaches the field. On writing, the entries marked for it become text and go out in one
 * rewrite of the file. readSettings also picks GameState.iniPath, so it has to run before a
 * shutdown writes there.
 */
#include "shell/settings.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/windowscale.h"

namespace {

enum class tKind { Flag, SoundMode, ClampedSpeed, FixedScreenW, FixedScreenH, WindowScale };

struct tSetting {
  const char* key;
  tKind kind;
  int fallback;
  // When false, the file is not consulted and the fallback goes to store.
  bool readAtStart;
  bool written;
  // Points to a bool for Flag and to an int for every other kind. store and valueToWrite cast by
  // kind alone, so a mismatched row would access memory of the wrong type.
  void* field;
};

// A missing key reads as this; no number in the file can be it, short of one below the int range.
constexpr int WINDOW_SCALE_NOT_GIVEN = INT_MIN;

// Holds the speed to 10 to 150: 5 becomes 10 and 200 becomes 150.
int clampSpeed(int value) { return value < 10 ? 10 : (value > 150 ? 150 : value); }

// Table order is the order in which shutdown writes the keys.
tSetting settingsTable[] = {
    {"Pixelation", tKind::Flag, 1, true, true, &GameState.pixelation},
    {"Blood", tKind::Flag, 1, true, true, &GameState.blood},
    {"Sound", tKind::SoundMode, 2, true, true, &GameState.soundMode},
    {"SCREEN_W", tKind::FixedScreenW, SCREEN_W, false, true, &GameState.screenW},
    {"SCREEN_H", tKind::FixedScreenH, SCREEN_H, false, true, &GameState.screenH},
    {"FULLSCREEN", tKind::Flag, 1, true, true, &GameState.fullscreen},
    {"showFPS", tKind::Flag, 0, true, true, &GameState.showFPS},
    {"Gamespeed", tKind::ClampedSpeed, 70, true, false, &GameState.gamespeed},
    // Written only by the player, so that the desktop's choice is never frozen into the file.
    {"WindowScale", tKind::WindowScale, WINDOW_SCALE_NOT_GIVEN, true, false, &GameState.windowScale},
};

// A missing key falls back to the desktop's choice silently, while a number outside the range,
// such as 7, does so with a console line.
int windowScaleSetting(int value) {
  if (value >= WINDOW_SCALE_MIN && value <= WINDOW_SCALE_MAX) return value;
  if (value != WINDOW_SCALE_NOT_GIVEN)
    std::printf("WindowScale takes 1 to %d: the window gets the size that fits the desktop\n", WINDOW_SCALE_MAX);
  return WINDOW_SCALE_FROM_DESKTOP;
}

// 0 silent, 1 effects, 2 with music; any other mode plays as 1, and is kept as 1.
int soundModeSetting(int value) {
  if (value >= 0 && value <= 2) return value;
  std::printf("Sound takes 0, 1 or 2: %d plays as 1\n", value);
  return 1;
}

void store(const tSetting& setting, int value) {
  switch (setting.kind) {
    case tKind::Flag: *static_cast<bool*>(setting.field) = value != 0; break;
    case tKind::SoundMode: *static_cast<int*>(setting.field) = soundModeSetting(value); break;
    case tKind::ClampedSpeed: *static_cast<int*>(setting.field) = clampSpeed(value); break;
    // The screen size ignores the value given, so the field holds the constant whatever the file
    // says.
    case tKind::FixedScreenW: *static_cast<int*>(setting.field) = SCREEN_W; break;
    case tKind::FixedScreenH: *static_cast<int*>(setting.field) = SCREEN_H; break;
    case tKind::WindowScale: *static_cast<int*>(setting.field) = windowScaleSetting(value); break;
  }
}

int valueToWrite(const tSetting& setting) {
  // initSystems turns the setting into a video flag, and that flag is what gets saved. The test
  // stands before the switch because the entry is a Flag and would otherwise be saved from its
  // field.
  if (setting.field == &GameState.fullscreen) return (GameState.videoFlags & SDL_FULLSCREEN) ? 1 : 0;
  switch (setting.kind) {
    case tKind::Flag: return *static_cast<bool*>(setting.field) ? 1 : 0;
    case tKind::FixedScreenW: return SCREEN_W;
    case tKind::FixedScreenH: return SCREEN_H;
    default: return *static_cast<int*>(setting.field);
  }
}

// The key's number; its default when the key is missing or, with a console line, holds no number.
int readSetting(const tSetting& setting, const char* path) {
  std::string text;
  int value = setting.fallback;
  if (!setting.readAtStart || !profileGetText(SETTINGS_SECTION, setting.key, path, &text)) return value;
  if (profileNumber(text, &value)) return value;
  std::printf("%s: %s=%s is not a number, its default is used\n", path, setting.key, text.c_str());
  // Takes the fallback afresh, because value was handed to profileNumber, which does not promise
  // to leave it alone on failure.
  return setting.fallback;
}

}  // namespace

void makeIniPath(const char* executablePath, char* out, int outSize) {
  std::string path = executablePath;
  size_t slash = path.find_last_of('/');
  // A dot before the last slash belongs to a folder: "/opt/v1.2/game" becomes
  // "/opt/v1.2/game.ini", while "/opt/game.bin" becomes "/opt/game.ini".
  size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    path += ".ini";
  else
    path = path.substr(0, dot + 1) + "ini";
  std::snprintf(out, static_cast<size_t>(outSize), "%s", path.c_str());
}

// Stores into every field of the table, so a missing file leaves the defaults, not earlier values.
void readSettingsFrom(const char* path) {
  for (const tSetting& setting : settingsTable) store(setting, readSetting(setting, path));
}

void readSettings() {
  char besideExecutable[INI_PATH_SIZE];
  makeIniPath(ownExecutablePath().c_str(), besideExecutable, INI_PATH_SIZE);
  std::snprintf(GameState.iniPath, INI_PATH_SIZE, "%s", settingsFileToWrite(besideExecutable).c_str());
  readSettingsFrom(settingsFileToRead(besideExecutable).c_str());
}

bool writeSettings(const char* path) {
  constexpr int SETTINGS = sizeof settingsTable / sizeof settingsTable[0];
  const char* keys[SETTINGS] = {};
  // The longest int, -2147483648, takes 12 bytes with its terminator. texts points into these
  // rows, so they must outlive the write call.
  char values[SETTINGS][16] = {};
  const char* texts[SETTINGS] = {};
  int count = 0;
  for (const tSetting& setting : settingsTable) {
    if (!setting.written) continue;
    std::snprintf(values[count], sizeof values[count], "%i", valueToWrite(setting));
    keys[count] = setting.key;
    texts[count] = values[count];
    ++count;
  }
  return profileWriteStrings(SETTINGS_SECTION, keys, texts, count, path);
}
