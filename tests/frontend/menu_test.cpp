#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "frontend/demoscript.h"
#include "frontend/ending.h"
#include "frontend/menu.h"
#include "frontend/savegame.h"
#include "harness.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/gamestate.h"

namespace {

constexpr int ITEM_W = 240;
constexpr int ITEM_H = 40;
constexpr int ARROW_W = 60;  // reaches from x 160 over the items' left edge at 200
constexpr int ARROW_H = 20;

SDL_Surface* plainPicture(int w, int h) {
  const SDL_PixelFormat* f = GameState.screen->format;
  return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, f->Rmask, f->Gmask, f->Bmask, f->Amask);
}

// The menu with pictures of known sizes, over a frozen empty level, with a hero of its own.
class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    GameState.soundMode = 0;
    GameState.pixelation = false;
    GameState.blood = true;
    GameState.gameStarted = true;
    GameState.gameInProgress = false;
    GameState.gameKeysSet = false;
    GameState.levelListShown = false;
    GameState.levelListSelection = 0;
    GameState.levelCount = 0;
    GameState.menuDone = false;
    GameState.demoLevelMissing = false;
    releaseAllKeys();
    savedHero = GameState.hero;
    GameState.hero = new cPlayer(DEMO_KEY_LEFT, DEMO_KEY_RIGHT, DEMO_KEY_UP, DEMO_KEY_DOWN, DEMO_KEY_FIRE,
                                 DEMO_KEY_JUMP, 12);
    saveMenuPictures();
    for (int item = 0; item < MENU_ITEMS; ++item) GameState.menuItemPictures[item] = plainPicture(ITEM_W, ITEM_H);
    GameState.arrowPicture = plainPicture(ARROW_W, ARROW_H);
    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
  }
  void TearDown() override {
    delete GameState.hero;
    GameState.hero = savedHero;
    for (int item = 0; item < MENU_ITEMS; ++item) GameState.menuItemPictures[item] = savedItems[item];
    GameState.arrowPicture = savedArrow;
    GameState.gameKeysSet = false;
    GameState.levelListShown = false;
    releaseAllKeys();
  }

  void saveMenuPictures() {
    for (int item = 0; item < MENU_ITEMS; ++item) savedItems[item] = GameState.menuItemPictures[item];
    savedArrow = GameState.arrowPicture;
  }
  // Lets the arrow come to rest at y and draws it there once.
  static void restArrowAt(int y) {
    GameState.arrowY = y;
    GameState.arrowSpeed = 0;
    menuFrame();
  }
  static void press(int key) {
    pushKeyDown(key);
    menuFrame();
  }
  void writeLevelList(ScopedTempDir& dir) {
    dir.write("data/levels/a", "START 0 100 100 0\n");
    dir.write("data/levels/b", "START 0 200 200 0\n");
    dir.write("data/levels/c", "START 0 300 300 0\n");
    const char* paths[] = {"data/levels/a", "data/levels/b", "data/levels/c"};
    for (int i = 0; i < 3; ++i) {
      std::snprintf(GameState.levelPaths[i], LEVEL_LIST_LINE, "%s", paths[i]);
      std::snprintf(GameState.levelTitles[i], LEVEL_LIST_LINE, "Title %d", i);
    }
    GameState.levelCount = 3;
  }

  cPlayer* savedHero = nullptr;
  SDL_Surface* savedItems[MENU_ITEMS] = {};
  SDL_Surface* savedArrow = nullptr;
};

TEST_F(Menu, ArrowEntersBouncingAndComesToRest) {
  GameState.arrowY = 0;
  GameState.arrowSpeed = ARROW_ENTRY_SPEED;
  const int drawn[] = {63, 78, 85, 92};
  for (int y : drawn) {
    menuFrame();
    EXPECT_EQ(GameState.arrowY, y);
  }
  int frames = 4;
  int last = -1;
  while (GameState.arrowY != last && frames < 200) {
    last = GameState.arrowY;
    menuFrame();
    ++frames;
  }
  EXPECT_EQ(GameState.arrowY, 344);
  EXPECT_NEAR(frames, 80, 10);
}

TEST_F(Menu, HeldKeysPushTheArrowUpToItsTopSpeed) {
  GameState.arrowY = 200;
  GameState.arrowSpeed = 0;
  holdKey(SDLK_DOWN);
  for (int i = 0; i < 40; ++i) moveArrowSpring();
  EXPECT_NEAR(GameState.arrowSpeed, ARROW_MAX_SPEED - ARROW_FRICTION, 1e-4);
  holdKey(SDLK_DOWN, false);
  holdKey(SDLK_UP);
  for (int i = 0; i < 80; ++i) moveArrowSpring();
  EXPECT_NEAR(GameState.arrowSpeed, -ARROW_MAX_SPEED + ARROW_FRICTION, 1e-4);
  // The list screen takes Up and Down for itself.
  GameState.levelListShown = true;
  GameState.arrowSpeed = 0;
  moveArrowSpring();
  EXPECT_NEAR(GameState.arrowSpeed, ARROW_FRICTION, 1e-6);
}

TEST_F(Menu, ReturnChoosesTheItemUnderTheArrowsDrawnRectangle) {
  // Items are ITEM_H high at y 80 (new game), 140 (list), 200, 260 (blood), 320 (sound), 380 (exit).
  restArrowAt(250);  // 250..270 overlaps the blood item only
  press(SDLK_RETURN);
  EXPECT_FALSE(GameState.blood);
  EXPECT_FALSE(GameState.menuDone);

  restArrowAt(130);  // 130..150 overlaps the level-list item only
  press(SDLK_SPACE);
  EXPECT_TRUE(GameState.levelListShown);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(GameState.levelListShown);

  // Between two items, touching both edges but overlapping neither: nothing is chosen.
  restArrowAt(240);
  press(SDLK_RETURN);
  EXPECT_FALSE(GameState.blood);
  EXPECT_FALSE(GameState.levelListShown);
  EXPECT_EQ(GameState.soundMode, 0);
  EXPECT_FALSE(GameState.menuDone);
}

TEST_F(Menu, SoundItemCyclesTheModes) {
  GameState.soundMode = 2;
  const int expected[] = {0, 1, 2, 0};
  for (int mode : expected) {
    restArrowAt(310);  // sound item at 320
    press(SDLK_RETURN);
    EXPECT_EQ(GameState.soundMode, mode);
  }
  const struct {
    int mode;
    const char* picture;
  } pictures[] = {{0, "data/gfx/menu/soundn.png"}, {1, "data/gfx/menu/soundy.png"},
                  {2, "data/gfx/menu/allsoundy.png"}, {7, "data/gfx/menu/soundy.png"}};
  for (const auto& p : pictures) EXPECT_STREQ(soundItemPicture(p.mode), p.picture);
  GameState.soundMode = 0;
}

TEST_F(Menu, ContinueNeedsASaveFile) {
  ScopedTempDir dir;
  GameState.gameStarted = false;
  cPlayer* demoHero = GameState.hero;
  restArrowAt(190);  // 190..210 overlaps the load item only
  press(SDLK_RETURN);
  EXPECT_FALSE(GameState.menuDone);
  EXPECT_FALSE(GameState.gameInProgress);
  EXPECT_FALSE(GameState.gameStarted);
  EXPECT_EQ(GameState.hero, demoHero);

  dir.write("data/levels/saved", "START 0 400 3000 0\n");
  dir.write(SAVE_FILE,
            "#This is a savegame for Tumbroland.\n#Just try to modify any value!\n\n"
            "LEVEL Yeah,that's_right.Looks_easy. data/levels/saved 0 Rockin' Home.\n"
            "SCORE 2 74\nCOINS 3 159\nLIFE 4 284\n");
  restArrowAt(190);
  press(SDLK_RETURN);
  EXPECT_TRUE(GameState.menuDone);
  EXPECT_TRUE(GameState.gameInProgress);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/saved");
  EXPECT_EQ(GameState.score, 2);
  EXPECT_EQ(GameState.lifes, 4);
  GameState.gameStarted = true;
  GameState.gameInProgress = false;
}

// A save that names no level the game can load is refused like a missing one: the crack sound, and
// the menu stays.
TEST_F(Menu, ContinueRefusesASaveWithoutALevelItCanLoad) {
  const struct {
    const char* name;
    std::string save;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\x00\xff\x13LEVEL\x00\x01", 10)},
      {"no level line", "SCORE 2 74\nCOINS 3 159\nLIFE 4 284\n"},
      {"missing level file", "LEVEL x data/levels/none 0\nSCORE 2 74\n"},
      {"absolute path", "LEVEL x /etc/passwd 0\n"},
      {"outside the levels", "LEVEL x data/save.sav 0\n"},
      {"climbing out", "LEVEL x data/levels/../levels/saved 0\n"},
      {"the folder itself", "LEVEL x data/levels/ 0\n"},
  };
  GameState.gameStarted = true;
  for (const auto& c : cases) {
    ScopedTempDir dir;
    dir.write("data/levels/saved", "START 0 400 3000 0\n");
    dir.write("data/levels/menu", "START 0 100 100 0\n");
    captureStdout([] { GameState.level->create("data/levels/menu", 0); });
    dir.write(SAVE_FILE, c.save);
    GameState.menuDone = false;
    GameState.score = 99;
    restArrowAt(190);  // over the load item only
    const std::string log = captureStdout([] { press(SDLK_RETURN); });
    EXPECT_FALSE(GameState.menuDone) << c.name;
    EXPECT_STREQ(GameState.level->levelPath, "data/levels/menu") << c.name;
    EXPECT_EQ(GameState.score, 99) << c.name;
    EXPECT_NE(log.find("names no level to continue with"), std::string::npos) << c.name;
  }
  EXPECT_TRUE(saveLevelPathAllowed("data/levels/7/main"));
}

// Without the demo level the menu still works: a console line names the file, the demo hero does
// not fall and die behind the menu, and the player can start a level from the list.
TEST_F(Menu, RunsWithoutItsDemoLevel) {
  ScopedTempDir dir;
  writeLevelList(dir);
  GameState.gameStarted = false;
  GameState.gameInProgress = false;
  bool heroDied = false;
  int calls = 0;
  ScopedIdlePlayer player([&] {
    heroDied = heroDied || GameState.hero->dead;
    // Two seconds of menu, then the list and its first entry.
    if (++calls < 2000 || !eventQueueEmpty()) return;
    pushKeyDown(GameState.levelListShown ? SDLK_RETURN : SDLK_l);
  });
  const std::string log = captureStdout([] { runMenu(); });
  EXPECT_NE(log.find(std::string(MENU_LEVEL) + " cannot be read"), std::string::npos) << log;
  EXPECT_FALSE(heroDied);
  EXPECT_TRUE(GameState.menuDone);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/a");
  GameState.gameStarted = true;
  GameState.gameInProgress = false;
}

TEST_F(Menu, EscapeResumesOnlyAGameInProgress) {
  press(SDLK_ESCAPE);
  EXPECT_FALSE(GameState.menuDone);
  GameState.gameInProgress = true;
  press(SDLK_ESCAPE);
  EXPECT_TRUE(GameState.menuDone);
  GameState.gameInProgress = false;
}

TEST_F(Menu, LevelListSelectionWrapsBothWays) {
  ScopedTempDir dir;
  writeLevelList(dir);
  press(SDLK_UP);  // list hidden: the selection stays
  EXPECT_EQ(GameState.levelListSelection, 0);
  press(SDLK_l);
  press(SDLK_UP);
  EXPECT_EQ(GameState.levelListSelection, 2);
  press(SDLK_DOWN);
  EXPECT_EQ(GameState.levelListSelection, 0);

  GameState.levelCount = 0;
  press(SDLK_UP);
  EXPECT_EQ(GameState.levelListSelection, -1);
  press(SDLK_DOWN);
  EXPECT_EQ(GameState.levelListSelection, 0);
  // Nothing to start in an empty list.
  press(SDLK_RETURN);
  EXPECT_FALSE(GameState.menuDone);
}

TEST_F(Menu, StartingFromTheListLoadsTheEntryAndWritesItsPath) {
  ScopedTempDir dir;
  writeLevelList(dir);
  GameState.score = 777;
  GameState.coins = 12;
  GameState.lifes = 1;
  GameState.cheater = true;
  pushKeyDown(SDLK_l);
  pushKeyDown(SDLK_DOWN);
  pushKeyDown(SDLK_DOWN);
  pushKeyDown(SDLK_RETURN);
  holdKey(SDLK_RIGHT);
  runMenu();
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/c");
  EXPECT_EQ(dir.read(LAST_STARTED_FILE), "data/levels/c\n");
  EXPECT_EQ(GameState.score, 0);
  EXPECT_EQ(GameState.coins, 0);
  EXPECT_EQ(GameState.lifes, NEW_GAME_LIFES);
  EXPECT_FALSE(GameState.cheater);
  EXPECT_TRUE(GameState.gameInProgress);
  EXPECT_FALSE(GameState.levelListShown);
  // The keyboard hero took the demo hero's place, at its spot.
  EXPECT_EQ(GameState.hero->keyLeft, SDLK_LEFT);
  EXPECT_EQ(GameState.hero->keyJump, SDLK_SPACE);
  EXPECT_EQ(GameState.hero->maxFallSpeed, 8);
  EXPECT_FALSE(GameState.hero->immortal);
  EXPECT_EQ(GameState.hero->x, 300.0f);
  // No key held in the menu carries into play.
  EXPECT_EQ(GameState.keyState[SDLK_RIGHT], 0);
}

// The last-started log is replaced like the other files the game writes: a link planted in its
// place is replaced, not written through, and a named pipe or a folder there is left alone with a
// console line, without blocking the game. The level starts all the same.
TEST_F(Menu, TheLastStartedLogIsNeverWrittenThroughALinkOrIntoAPipe) {
  ScopedTempDir dir;
  writeLevelList(dir);
  const std::string target = dir.path() + "/target.txt";

  dir.write("target.txt", "precious\n");
  ASSERT_EQ(symlink(target.c_str(), LAST_STARTED_FILE), 0);
  press(SDLK_l);
  press(SDLK_RETURN);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/a");
  EXPECT_EQ(dir.read("target.txt"), "precious\n");
  struct stat info;
  ASSERT_EQ(lstat(LAST_STARTED_FILE, &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(dir.read(LAST_STARTED_FILE), "data/levels/a\n");

  // A pipe with a reader: a write into it would arrive there.
  ASSERT_EQ(unlink(LAST_STARTED_FILE), 0);
  ASSERT_EQ(mkfifo(LAST_STARTED_FILE, 0600), 0);
  const int reader = open(LAST_STARTED_FILE, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  GameState.menuDone = false;
  std::string log = captureStdout([] {
    press(SDLK_l);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
  });
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/b");
  char got[64];
  EXPECT_LE(read(reader, got, sizeof got), 0);
  close(reader);
  ASSERT_EQ(lstat(LAST_STARTED_FILE, &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_NE(log.find("loog.txt is not a regular file"), std::string::npos) << log;

  // A pipe without a reader, where opening it for writing would wait forever.
  GameState.menuDone = false;
  log = captureStdout([] {
    press(SDLK_l);
    press(SDLK_RETURN);
  });
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/b");
  EXPECT_TRUE(GameState.menuDone);
}

// The sound played last on a mixer channel, with the audio device opened for the test.
class ScopedMixer {
 public:
  ScopedMixer() {
    int frequency, channels;
    Uint16 format;
    openedHere = Mix_QuerySpec(&frequency, &format, &channels) == 0 && Mix_OpenAudio(44800, AUDIO_S16LSB, 2, 4096) == 0;
    saved = GameState.sounds[SND_CRACK];
    crack = Mix_LoadWAV((gameDir() + "/" + SOUND_FILES[SND_CRACK]).c_str());
    GameState.sounds[SND_CRACK] = crack;
  }
  ~ScopedMixer() {
    Mix_HaltChannel(-1);
    GameState.sounds[SND_CRACK] = saved;
    if (crack) Mix_FreeChunk(crack);
    if (openedHere) Mix_CloseAudio();
  }
  bool crackPlayedOn(int channel) { return crack && Mix_GetChunk(channel) == crack; }
  void forget() { Mix_HaltChannel(-1); }

 private:
  bool openedHere = false;
  Mix_Chunk* saved = nullptr;
  Mix_Chunk* crack = nullptr;
};

// An entry the game cannot start is refused as Continue refuses a bad save: the crack sound, the
// list stays, nothing is loaded and the last-started log is not written.
TEST_F(Menu, TheListRefusesEntriesThatNameNoLevelToStart) {
  const char* refused[] = {"data/levels/missing", "data/levels/pipe", "/etc/passwd", "data/levels/../elsewhere",
                           "data/elsewhere", "", "data/levels/folder"};
  ScopedTempDir dir;
  writeLevelList(dir);
  dir.write("data/elsewhere", "START 0 100 100 0\n");
  dir.write("data/levels/folder/x", "");
  ASSERT_EQ(mkfifo("data/levels/pipe", 0600), 0);
  captureStdout([] { GameState.level->create("data/levels/b", 0); });
  ScopedMixer mixer;
  GameState.soundMode = 1;
  for (const char* path : refused) {
    std::snprintf(GameState.levelPaths[1], LEVEL_LIST_LINE, "%s", path);
    GameState.levelListShown = true;
    GameState.levelListSelection = 1;
    GameState.menuDone = false;
    mixer.forget();
    const std::string log = captureStdout([] { press(SDLK_RETURN); });
    EXPECT_FALSE(GameState.menuDone) << path;
    EXPECT_TRUE(GameState.levelListShown) << path;
    EXPECT_STREQ(GameState.level->levelPath, "data/levels/b") << path;
    EXPECT_TRUE(mixer.crackPlayedOn(1)) << path;
    EXPECT_NE(log.find("no level to start"), std::string::npos) << path << ": " << log;
    EXPECT_FALSE(std::filesystem::exists(LAST_STARTED_FILE)) << path;
  }
  GameState.soundMode = 0;
}

// With more entries than the panel holds, the list scrolls so that the selection stays on the
// panel; neither rows nor long titles reach past the panel's light field.
TEST_F(Menu, ALongListScrollsAndCutsTitlesAtThePanelsEdge) {
  constexpr int ENTRIES = 40;
  constexpr int PANEL_RIGHT = LIST_BACK_X + 426;   // the light field of the back picture: 14..426 x 48..406
  constexpr int PANEL_BOTTOM = LIST_BACK_Y + 406;
  constexpr int ROW_LIMIT = (PANEL_BOTTOM - LIST_BAR_Y - LIST_BAR_H) / LIST_ROW + 1;
  ScopedTempDir dir;
  writeLevelList(dir);
  SDL_Surface* back = GameState.levelListBackPicture;
  GameState.levelListBackPicture = loadImage((gameDir() + "/data/gfx/menu/levellistback.png").c_str());
  auto screenRegion = [](int left, int top, int right, int bottom) {
    std::string pixels;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        Uint8 r, g, b;
        screenPixel(x, y, &r, &g, &b);
        pixels += {static_cast<char>(r), static_cast<char>(g), static_cast<char>(b)};
      }
    return pixels;
  };
  auto barOnRow = [](int row) {
    Uint8 r, g, b;
    screenPixel(LIST_BAR_X + 2, LIST_BAR_Y + LIST_ROW * row + 5, &r, &g, &b);
    return r == 128 && g == 128 && b == 0;
  };
  // The panel alone, with an empty list.
  GameState.levelCount = 0;
  GameState.levelListShown = true;
  menuFrame();
  const std::string below = screenRegion(0, PANEL_BOTTOM, SCREEN_W, SCREEN_H);
  const std::string right = screenRegion(PANEL_RIGHT, 0, SCREEN_W, SCREEN_H);

  for (int i = 0; i < ENTRIES; ++i) {
    std::snprintf(GameState.levelPaths[i], LEVEL_LIST_LINE, "data/levels/a");
    std::snprintf(GameState.levelTitles[i], LEVEL_LIST_LINE, "%02d %s", i, std::string(120, 'W').c_str());
  }
  GameState.levelCount = ENTRIES;
  GameState.levelListSelection = 0;
  menuFrame();
  EXPECT_TRUE(barOnRow(0));
  EXPECT_TRUE(screenRegion(0, PANEL_BOTTOM, SCREEN_W, SCREEN_H) == below) << "the list runs below the panel";
  EXPECT_TRUE(screenRegion(PANEL_RIGHT, 0, SCREEN_W, SCREEN_H) == right) << "a title runs past the panel";
  press(SDLK_UP);  // wraps to the last entry, on the panel's last row
  EXPECT_EQ(GameState.levelListSelection, ENTRIES - 1);
  EXPECT_TRUE(barOnRow(ROW_LIMIT - 1));
  EXPECT_TRUE(screenRegion(0, PANEL_BOTTOM, SCREEN_W, SCREEN_H) == below) << "the list runs below the panel";
  EXPECT_TRUE(screenRegion(PANEL_RIGHT, 0, SCREEN_W, SCREEN_H) == right) << "a title runs past the panel";
  for (int step = 0; step < ROW_LIMIT - 1; ++step) press(SDLK_UP);  // up to the panel's first row
  EXPECT_TRUE(barOnRow(0));
  press(SDLK_UP);  // one more scrolls the list down by a row
  EXPECT_TRUE(barOnRow(0));
  EXPECT_EQ(GameState.levelListSelection, ENTRIES - 1 - ROW_LIMIT);
  press(SDLK_DOWN);
  EXPECT_TRUE(barOnRow(1));
  // Starting an entry that is scrolled to starts that entry.
  std::snprintf(GameState.levelPaths[GameState.levelListSelection], LEVEL_LIST_LINE, "data/levels/c");
  press(SDLK_RETURN);
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/c");
  SDL_FreeSurface(GameState.levelListBackPicture);
  GameState.levelListBackPicture = back;
}

// Escape leaves a game in progress with the hero as he was; a new game must not inherit that.
TEST_F(Menu, ANewGameStartsWithASmallHeroWithoutStarTime) {
  ScopedTempDir dir;
  writeLevelList(dir);
  GameState.gameKeysSet = true;
  GameState.gameInProgress = true;
  cPlayer& hero = *GameState.hero;
  hero.setPower(2);
  hero.starTimer = 300;
  hero.blinkTimer = 300;
  pushKeyDown(SDLK_l);
  pushKeyDown(SDLK_RETURN);
  runMenu();
  EXPECT_STREQ(GameState.level->levelPath, "data/levels/a");
  ASSERT_EQ(GameState.hero, &hero);
  EXPECT_EQ(hero.power, 0);
  EXPECT_EQ(hero.height, HERO_HEIGHT_SMALL);
  EXPECT_EQ(hero.starTimer, 0);
  EXPECT_EQ(hero.blinkTimer, 0);
  EXPECT_EQ(hero.x, 100.0f);
  EXPECT_EQ(hero.y, 100.0f);
}

TEST_F(Menu, TheDemoRunsTheFireCirclesAndCannons) {
  ScopedTempDir dir;
  // A fire circle by the demo hero and a cannon far off the view, whose update only counts its timer.
  dir.write("data/levels/demo", "START 0 200 200 0\nFIRECIRCLE 6 5 3\nCANNON 300 5\n");
  captureStdout([] { GameState.level->create("data/levels/demo", 0); });
  ASSERT_EQ(GameState.fireCircles.count, 1);
  ASSERT_EQ(GameState.cannons.count, 1);
  const float angle = GameState.fireCircles.items[0]->angle;
  const int timer = GameState.cannons.items[0]->fireTimer;
  GameState.gameStarted = false;
  GameState.demoFrame = 0;
  menuFrame();
  menuFrame();
  GameState.gameStarted = true;
  releaseAllKeys();
  EXPECT_EQ(GameState.fireCircles.items[0]->angle, std::fmod(angle + 4.0f, 360.0f));
  EXPECT_EQ(GameState.cannons.items[0]->fireTimer, timer + 2);
  dir.write("data/levels/empty", "START 0 200 200 0\n");
  captureStdout([] { GameState.level->create("data/levels/empty", 0); });
}

// Continue from a save that leads into the end level, from the ending's own menu, again and again:
// each ending plays after the last one's menu is left, never inside it.
TEST_F(Menu, TheEndingPlaysAgainAfterItsMenuInsteadOfNesting) {
  ScopedTempDir dir;
  constexpr const char* END_LEVEL = "START 0 200 200 0\nTHEGAMEENDSHERE\nMUMPEL 20 5\n";
  dir.write("data/levels/e", END_LEVEL);
  dir.write(SAVE_FILE, "LEVEL x data/levels/e 0\nSCORE 0 0\n");
  // The list's first entry, which the last menu starts.
  dir.write(ENDING_LEVEL_LIST[0].path, "START 0 100 100 0\n");
  GameState.gameKeysSet = true;
  GameState.gameInProgress = true;
  GameState.menuDone = true;
  constexpr int CONTINUES = 9;  // more than the levels a load can nest
  constexpr int CONTINUE_Y = 205;  // the arrow over the load item at y 200 only
  int continues = 0;
  int deepest = 0;
  ScopedIdlePlayer player([&] {
    deepest = std::max(deepest, GameState.level->tokenDepth);
    if (!eventQueueEmpty()) return;
    if (GameState.menuDone) {  // an outro picture waits
      pushKeyDown('x');
    } else if (continues < CONTINUES) {
      if (GameState.arrowY == CONTINUE_Y && GameState.drawRect.y == CONTINUE_Y) {
        pushKeyDown(SDLK_RETURN);
        ++continues;
      } else {
        GameState.arrowY = CONTINUE_Y;
        GameState.arrowSpeed = 0;
      }
    } else {
      pushKeyDown(GameState.levelListShown ? SDLK_RETURN : SDLK_l);
    }
  });
  const std::string log = captureStdout([] { GameState.level->create("data/levels/e", 0); });
  auto count = [&log](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(continues, CONTINUES);
  EXPECT_EQ(count("load image = data/gfx/story/outro1\n"), CONTINUES + 1);
  EXPECT_EQ(count("load image = data/gfx/story/outro6\n"), CONTINUES + 1);
  EXPECT_LE(deepest, 1);
  EXPECT_EQ(GameState.level->tokenDepth, 0);
  // The ending's list is the one on disk now; its first entry was started from the last menu.
  EXPECT_STREQ(GameState.level->levelPath, ENDING_LEVEL_LIST[0].path);
  EXPECT_EQ(GameState.mumpels.count, 0);
}

TEST_F(Menu, UseGameKeysActsOncePerProcess) {
  GameState.hero->x = 123.75f;
  GameState.hero->y = 456.5f;
  useGameKeys();
  cPlayer* keyboardHero = GameState.hero;
  EXPECT_EQ(keyboardHero->x, 123.0f);
  EXPECT_EQ(keyboardHero->y, 456.0f);
  useGameKeys();
  EXPECT_EQ(GameState.hero, keyboardHero);
}

TEST(DemoScript, KeysFollowTheTableAndKeepTheirStateBetweenEntries) {
  releaseAllKeys();
  const struct {
    int frame;
    int key;
    bool held;
  } checks[] = {
      {0, DEMO_KEY_LEFT, false},   {49, DEMO_KEY_LEFT, true},   {50, DEMO_KEY_LEFT, false},
      {91, DEMO_KEY_RIGHT, true},  {91, DEMO_KEY_JUMP, true},   {92, DEMO_KEY_JUMP, false},
      {400, DEMO_KEY_FIRE, true},  {400, DEMO_KEY_JUMP, false}, {603, DEMO_KEY_RIGHT, true},
      {700, DEMO_KEY_RIGHT, false}, {1000, DEMO_KEY_LEFT, true}, {1000, DEMO_KEY_RIGHT, false},
      {1200, DEMO_KEY_RIGHT, true}, {1200, DEMO_KEY_FIRE, true}, {1200, DEMO_KEY_LEFT, false},
      {1200, DEMO_KEY_JUMP, false},
  };
  for (int frame = DEMO_FIRST_FRAME; frame <= 1200; ++frame) {
    applyDemoScript(frame);
    for (const auto& c : checks) {
      if (c.frame == frame) {
        EXPECT_EQ(GameState.keyState[c.key] != 0, c.held) << "frame " << frame << " key " << c.key;
      }
    }
  }
  releaseAllKeys();
}

TEST(EndingList, WrittenWholeByteForByte) {
  std::string expected;
  FILE* fixture = std::fopen(TUMBRO_FIXTURES "/frontend/levellist.txt", "rb");
  ASSERT_NE(fixture, nullptr);
  for (int c; (c = std::fgetc(fixture)) != EOF;) expected += static_cast<char>(c);
  std::fclose(fixture);

  ScopedTempDir dir;
  dir.write(LEVEL_LIST_FILE, "data/levels/1/main\nold list\n");
  EXPECT_TRUE(writeEndingLevelList());
  EXPECT_EQ(dir.read(LEVEL_LIST_FILE), expected);
}

TEST(EndingList, AFailedWriteKeepsTheOldList) {
  ScopedTempDir dir;
  dir.write(LEVEL_LIST_FILE, "data/levels/1/main\nold list\n");
  // A list the user may not write is left alone.
  ASSERT_EQ(chmod(LEVEL_LIST_FILE, 0444), 0);
  EXPECT_FALSE(captureStdout([] { EXPECT_FALSE(writeEndingLevelList()); }).empty());
  EXPECT_EQ(dir.read(LEVEL_LIST_FILE), "data/levels/1/main\nold list\n");
}

}  // namespace
