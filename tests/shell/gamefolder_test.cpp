// Where the game finds its data and where the player's files go: beside the game while its folder
// can be written, in the per-user folders when it cannot or when the game is installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "frontend/ending.h"
#include "frontend/savegame.h"
#include "harness.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/player.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable (or removes it, for nullptr) for the scope's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(const char* variable, const char* value) : name(variable) {
    const char* old = std::getenv(variable);
    hadOld = old != nullptr;
    if (hadOld) previous = old;
    if (value) setenv(variable, value, 1);
    else unsetenv(variable);
  }
  ~ScopedEnv() {
    if (hadOld) setenv(name.c_str(), previous.c_str(), 1);
    else unsetenv(name.c_str());
  }

 private:
  std::string name, previous;
  bool hadOld = false;
};

// Every file under a folder with its contents: a change anywhere shows as a difference.
std::map<std::string, std::string> snapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).string();
    if (!entry.is_regular_file()) {
      files[name] = "<folder>";
      continue;
    }
    std::FILE* file = std::fopen(entry.path().c_str(), "rb");
    std::string text;
    char buffer[4096];
    size_t got;
    while (file && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
    if (file) std::fclose(file);
    files[name] = text;
  }
  return files;
}

std::string readFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "<missing>";
  std::string text;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return text;
}

int filesIn(const std::string& folder) {
  if (!fs::exists(folder)) return 0;
  int count = 0;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) ++count;
  return count;
}

constexpr const char* SHIPPED_LIST = "data/levels/1/main\nShipped one\n";

// A game folder with the files the player's files are read beside: a level to continue with,
// the shipped level list, settings beside the executable and an empty screenshots folder.
void layGameFolder(const ScopedTempDir& dir, const std::string& folder) {
  dir.write(folder + "/data/levels/1/main", "START 0 100 100 0\n");
  dir.write(folder + "/data/levels/levellist.txt", SHIPPED_LIST);
  dir.write(folder + "/tumbro.ini", "[Tumbro]\nBlood=1\nSound=0\n");
  fs::create_directories(dir.path() + "/" + folder + "/screenshots");
}

// The game's own writers, each once: the save, the ending's level list, a screenshot, the settings.
void writeEveryPlayerFile(const std::string& shippedIni) {
  std::snprintf(GameState.level->castle.nextPath, LEVEL_PATH_SIZE, "%s", "data/levels/1/main");
  GameState.level->castle.nextStart = 0;
  GameState.soundMode = 0;
  GameState.pixelation = false;
  GameState.score = 4321;
  saveGame();
  EXPECT_TRUE(writeEndingLevelList());
  takeScreenshot();
  GameState.blood = false;
  EXPECT_TRUE(writeSettings(settingsFileToWrite(shippedIni).c_str()));
}

TEST(GameFolder, FoundBesideTheExecutableOrInTheInstalledLayout) {
  ScopedTempDir dir;
  dir.write("portable/data/levels/x", "");
  dir.write("usr/share/games/tumbro/data/levels/x", "");
  fs::create_directories(dir.path() + "/usr/games");
  fs::create_directories(dir.path() + "/bare");
  const struct {
    const char* executable;
    const char* folder;  // relative to the temporary folder; nullptr: none found
    bool installed;
  } cases[] = {
      {"portable/tumbro", "portable", false},
      {"usr/games/tumbro", "usr/games/../share/games/tumbro", true},
      {"bare/tumbro", nullptr, false},
  };
  for (const auto& c : cases) {
    bool installed = !c.installed;
    const std::string found = findGameFolder(dir.path() + "/" + c.executable, &installed);
    EXPECT_EQ(found, c.folder ? dir.path() + "/" + c.folder : "") << c.executable;
    EXPECT_EQ(installed, c.installed) << c.executable;
  }
  bool installed = true;
  EXPECT_EQ(findGameFolder("", &installed), "");
  EXPECT_FALSE(installed);
}

// Without write permission bits a folder counts as read-only for every user, root included, who
// passes the access check anyway.
TEST(GameFolder, AFolderWithoutWriteBitsIsReadOnlyForEveryone) {
  ScopedTempDir dir;
  fs::create_directories(dir.path() + "/f");
  const std::string folder = dir.path() + "/f";
  const struct {
    mode_t mode;
    bool writable;
  } cases[] = {{0755, true}, {0700, true}, {0555, false}, {0500, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
    EXPECT_EQ(folderWritable(folder), c.writable) << std::oct << c.mode;
  }
  chmod(folder.c_str(), 0755);
  EXPECT_FALSE(folderWritable(dir.path() + "/missing"));
}

struct tPlayerFilesCase {
  const char* name;
  const char* executable;  // relative to the temporary folder
  const char* gameFolder;
  bool readOnly;           // the game folder loses its write bits
  bool xdgSet;             // XDG_CONFIG_HOME and XDG_DATA_HOME point elsewhere than the defaults
  bool perUser;
};

// Every file the game writes, written by the game's own code: in the game folder while it can be
// written, else in the per-user folders and nowhere in the game folder. Read back, the per-user
// files take the place of the shipped ones.
TEST(PlayerFiles, StayBesideAWritableGameAndGoToTheUsersFoldersOtherwise) {
  const tPlayerFilesCase cases[] = {
      {"writable copy", "game/tumbro", "game", false, false, false},
      {"read-only copy, default folders", "game/tumbro", "game", true, false, true},
      {"read-only copy, XDG folders", "game/tumbro", "game", true, true, true},
      {"installed, writable by this user", "usr/games/tumbro", "usr/share/games/tumbro", false, true, true},
  };
  for (const tPlayerFilesCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedTempDir dir;
    layGameFolder(dir, c.gameFolder);
    fs::create_directories(dir.path() + "/home");
    fs::create_directories(fs::path(dir.path() + "/" + c.executable).parent_path());
    const std::string game = dir.path() + "/" + c.gameFolder;
    const std::string home = dir.path() + "/home";
    const std::string config = c.xdgSet ? dir.path() + "/xdgconfig" : home + "/.config";
    const std::string data = c.xdgSet ? dir.path() + "/xdgdata" : home + "/.local/share";
    ScopedEnv homeVariable("HOME", home.c_str());
    ScopedEnv configVariable("XDG_CONFIG_HOME", c.xdgSet ? config.c_str() : nullptr);
    ScopedEnv dataVariable("XDG_DATA_HOME", c.xdgSet ? data.c_str() : nullptr);
    const auto before = snapshot(game);
    if (c.readOnly) {
      ASSERT_EQ(chmod(game.c_str(), 0555), 0);
    }

    ASSERT_TRUE(enterGameFolder(dir.path() + "/" + c.executable));
    EXPECT_EQ(fs::current_path(), fs::canonical(game));
    const std::string shippedIni = game + "/tumbro.ini";
    writeEveryPlayerFile(shippedIni);

    const std::string playerData = data + "/tumbro";
    if (c.perUser) {
      EXPECT_EQ(snapshot(game), before);
      EXPECT_NE(readFile(playerData + "/save.sav").find("4321"), std::string::npos);
      EXPECT_NE(readFile(playerData + "/levellist.txt").find("data/levels/24/main"), std::string::npos);
      EXPECT_EQ(filesIn(playerData + "/screenshots"), 1);
      EXPECT_NE(readFile(config + "/tumbro/tumbro.ini").find("Blood=0"), std::string::npos);
      EXPECT_EQ(filesIn(data), 3);  // the save, the list, the screenshot
      EXPECT_EQ(filesIn(config), 1);
    } else {
      EXPECT_NE(readFile(game + "/data/save.sav").find("4321"), std::string::npos);
      EXPECT_NE(readFile(game + "/data/levels/levellist.txt").find("data/levels/24/main"), std::string::npos);
      EXPECT_EQ(filesIn(game + "/screenshots"), 1);
      EXPECT_NE(readFile(game + "/tumbro.ini").find("Blood=0"), std::string::npos);
      EXPECT_EQ(filesIn(home), 0);
      EXPECT_FALSE(fs::exists(config));
      EXPECT_FALSE(fs::exists(data));
    }

    // Read back: the files just written, wherever they went, not the shipped ones.
    loadLevelList();
    EXPECT_EQ(GameState.levelCount, ENDING_LEVELS);
    EXPECT_TRUE(saveCanBeContinued());
    GameState.blood = true;
    readSettingsFrom(settingsFileToRead(shippedIni).c_str());
    EXPECT_FALSE(GameState.blood);

    if (c.readOnly) chmod(game.c_str(), 0755);
    usePlayerFolders(false);
  }
  GameState.levelCount = 0;
  GameState.score = 0;
}

// A player who has no per-user file yet reads the shipped one.
TEST(PlayerFiles, TheShippedFileIsReadUntilThePlayerHasOwn) {
  ScopedTempDir dir;
  layGameFolder(dir, "game");
  ScopedEnv dataVariable("XDG_DATA_HOME", (dir.path() + "/xdgdata").c_str());
  ScopedEnv configVariable("XDG_CONFIG_HOME", (dir.path() + "/xdgconfig").c_str());
  ASSERT_EQ(chmod((dir.path() + "/game").c_str(), 0555), 0);
  ASSERT_TRUE(enterGameFolder(dir.path() + "/game/tumbro"));
  loadLevelList();
  EXPECT_EQ(GameState.levelCount, 1);
  EXPECT_STREQ(GameState.levelTitles[0], "Shipped one");
  EXPECT_EQ(settingsFileToRead(dir.path() + "/game/tumbro.ini"), dir.path() + "/game/tumbro.ini");
  EXPECT_EQ(settingsFileToWrite(dir.path() + "/game/tumbro.ini"), dir.path() + "/xdgconfig/tumbro/tumbro.ini");
  // Reading creates nothing.
  EXPECT_FALSE(fs::exists(dir.path() + "/xdgdata"));
  chmod((dir.path() + "/game").c_str(), 0755);
  usePlayerFolders(false);
  GameState.levelCount = 0;
}

}  // namespace
