// What the game does with files that are not what it expects: named pipes where it reads, links
// planted where it writes, files it may not write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "frontend/ending.h"
#include "frontend/savegame.h"
#include "harness.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/settings.h"

namespace {

namespace fs = std::filesystem;

mode_t modeOf(const char* path) {
  struct stat info;
  if (stat(path, &info) != 0) return 0;
  return info.st_mode & 07777;
}

// Each reader meets a named pipe without a writer, which would block an ordinary open or read
// for ever: it must refuse it at once, say so, and go on as if the file were missing.
TEST(NonRegularFiles, ReadersRefuseANamedPipe) {
  struct tReader {
    const char* name;
    const char* path;
    void (*read)(const char* path);
  };
  const tReader readers[] = {
      {"settings", "tumbro.ini", [](const char* path) { readSettingsFrom(path); }},
      {"level", "data/levels/pipe", [](const char* path) { GameState.level->create(path, 0); }},
      {"picture", "data/gfx/pipe.png", [](const char* path) { SDL_FreeSurface(loadImage(path)); }},
      {"save", SAVE_FILE, [](const char*) { EXPECT_FALSE(saveCanBeContinued()); }},
      {"level list", LEVEL_LIST_FILE, [](const char*) { loadLevelList(); }},
  };
  for (const tReader& reader : readers) {
    ScopedTempDir dir;
    dir.write("data/levels/x", "");
    dir.write("data/gfx/x", "");
    ASSERT_EQ(mkfifo(reader.path, 0644), 0) << reader.name;
    GameState.levelCount = 3;
    const std::string log = captureStdout([&] { reader.read(reader.path); });
    EXPECT_NE(log.find(std::string(reader.path) + " is not a regular file"), std::string::npos)
        << reader.name << ":\n" << log;
    if (std::string(reader.name) == "level list") {
      EXPECT_EQ(GameState.levelCount, 0);
    }
  }
  GameState.levelCount = 0;
}

// Every file the game rewrites, with a link planted at each temporary name it once used and a
// file outside the folder behind it: the link is never followed, and the file is written.
TEST(FileWrites, APlantedLinkIsNeverFollowed) {
  struct tWriter {
    const char* name;
    const char* path;
    bool (*write)(const char* path);
  };
  const tWriter writers[] = {
      {"settings", "tumbro.ini", [](const char* path) { return writeSettings(path); }},
      {"save", SAVE_FILE, [](const char* path) { return replaceFileContents(path, "LEVEL\n", 6); }},
      {"level list", LEVEL_LIST_FILE, [](const char*) { return writeEndingLevelList(); }},
  };
  for (const tWriter& writer : writers) {
    ScopedTempDir dir;
    dir.write("outside", "precious");
    dir.write("data/levels/x", "");
    fs::create_symlink(dir.path() + "/outside", std::string(writer.path) + ".tmp");
    ASSERT_TRUE(writer.write(writer.path)) << writer.name;
    EXPECT_EQ(dir.read("outside"), "precious") << writer.name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(writer.path))) << writer.name;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(std::string(writer.path) + ".tmp"))) << writer.name;
    // Only the file and the planted link: no temporary file is left behind.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(writer.path).parent_path().empty()
                                                        ? fs::path(".")
                                                        : fs::path(writer.path).parent_path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(fs::path(writer.path).filename().string(), 0) == 0) ++entries;
    }
    EXPECT_EQ(entries, 2) << writer.name;
  }
}

// A file the user may not write is left alone, with a console line; a rewritten file keeps its
// mode; a new one gets the usual mode of a created file.
TEST(FileWrites, ReadOnlyFilesStayAndModesAreKept) {
  const struct {
    const char* name;
    bool exists;
    mode_t mode;
    bool replaced;
  } cases[] = {
      {"read-only", true, 0444, false},
      {"private", true, 0600, true},
      {"group-readable", true, 0640, true},
      {"new", false, 0, true},
  };
  const mode_t mask = umask(022);
  for (const auto& c : cases) {
    ScopedTempDir dir;
    if (c.exists) {
      dir.write("t.ini", "[Tumbro]\nBlood=0\n");
      ASSERT_EQ(chmod("t.ini", c.mode), 0);
    }
    bool written = false;
    const std::string log = captureStdout([&] { written = writeSettings("t.ini"); });
    EXPECT_EQ(written, c.replaced) << c.name;
    if (c.replaced) {
      EXPECT_EQ(modeOf("t.ini"), c.exists ? c.mode : 0644u) << c.name;
      EXPECT_NE(dir.read("t.ini").find("SCREEN_W=640"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(dir.read("t.ini"), "[Tumbro]\nBlood=0\n") << c.name;
      EXPECT_EQ(modeOf("t.ini"), c.mode) << c.name;
      EXPECT_NE(log.find("t.ini may not be written"), std::string::npos) << c.name << ": " << log;
    }
  }
  umask(mask);
}

}  // namespace
