/*
 * Runs one frame of play and paces it. runFrame drains the event queue, reads the keys, then
 * updates and draws the world back to front into GameState.screen before flipping it; waitFrame
 * separately waits out the rest of the time slot. Nearly all state is shared through GameState,
 * while the flip budget is private here and decides whether a flip reaches the display or is just
 * counted. Screenshots are built in memory first and then written to a newly created file.
 */
#include "shell/frame.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "frontend/messagebox.h"
#include "enemies/brett.h"
#include "enemies/cannon.h"
#include "enemies/firecircle.h"
#include "enemies/graxor.h"
#include "enemies/killerblume.h"
#include "enemies/mumpel.h"
#include "enemies/mumpelbig.h"
#include "enemies/spiny.h"
#include "enemies/turtle.h"
#include "enemies/turtlefly.h"
#include "items/debris.h"
#include "items/item.h"
#include "items/particles.h"
#include "items/scorepopups.h"
#include "level/level.h"
#include "level/progression.h"
#include "player/blood.h"
#include "player/fireball.h"
#include "player/fires.h"
#include "player/player.h"
#include "shell/assets.h"
#include "shell/cheats.h"
#include "shell/clock.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/platform.h"
#include "shell/startup.h"
#include "shell/text.h"

namespace {

// Below this many milliseconds left in the slot the wait polls instead of sleeping,
// so the slot ends on time while the core is not kept busy.
constexpr Uint32 POLL_MARGIN_MS = 2;

// Reads as not held until handleKeys has fetched the key array for the first time.
bool keyHeld(int key) { return GameState.keyState && GameState.keyState[key] != 0; }

// The count left has a meaning only while bounded is true.
struct tFlipBudget {
  bool bounded = false;
  long left = 0;
};
tFlipBudget flipBudget;

void handleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) {
    switch (event.key.keysym.sym) {
      case SDLK_ESCAPE: runMenu(); break;
      case SDLK_RETURN:
        GameState.bloodDrops->spray(static_cast<int>(GameState.hero->x), static_cast<int>(GameState.hero->y));
        break;
      case SDLK_F12: takeScreenshot(); break;
      default: break;
    }
  } else if (event.type == SDL_QUIT) {
    shutdown();
  }
  // The joystick gets every event, including those handled above, and picks out its own.
  if (GameState.joystick) GameState.joystick->updateFromEvent(event);
}

void drawHelpPicture() {
  if (!GameState.helpPicture || !(keyHeld(KEY_HELP) || keyHeld(KEY_HELP_ALT))) return;
  // Both coordinates are set on each draw because SDL_BlitSurface writes the clipped rectangle
  // back into drawRect.
  GameState.drawRect.x = static_cast<Sint16>(GameState.screenW / 2 - 125);
  GameState.drawRect.y = static_cast<Sint16>(GameState.screenH / 2 - 22);
  SDL_BlitSurface(GameState.helpPicture, nullptr, GameState.screen, &GameState.drawRect);
}

// Averages over ten calls: with a counter frequency of 1000000 and 250000 counts elapsed, 10 *
// 1000000 / 250000 gives 40 FPS. The text then stays until the next ten are complete.
void measureFrameRate() {
  if (!GameState.showFPS) return;
  if (++GameState.fpsFrameCounter < 10) return;
  uint64_t now = perfCounter();
  uint64_t elapsed = now - GameState.fpsLastCount;
  if (elapsed == 0) elapsed = 1;
  int rate = static_cast<int>(10 * GameState.fpsFrequency / elapsed);
  std::snprintf(GameState.fpsText, FPS_TEXT_SIZE, "%d FPS", rate);
  GameState.fpsLastCount = now;
  GameState.fpsFrameCounter = 0;
}

}  // namespace

// Whole milliseconds, rounded down: a speed of 60 gives 16. Zero or a negative speed counts as 1
// and gives 1000, and a speed above 1000 gives 0, which means no wait.
Uint32 frameSlot(int gamespeed) { return 1000u / static_cast<Uint32>(gamespeed > 0 ? gamespeed : 1); }

namespace {

// The screen as a BMP file in memory; empty when it could not be made.
std::vector<char> screenAsBmp() {
  SDL_Surface* screen = GameState.screen;
  // The memory stream cannot grow, so the buffer is sized for four bytes a pixel plus the headers:
  // 640 x 480 gives 1228800 + 1024 bytes. It is cut to the written length afterwards.
  std::vector<char> bytes(static_cast<size_t>(screen->w) * screen->h * 4 + BMP_HEADER_ROOM);
  SDL_RWops* memory = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!memory) return {};
  // The last argument 0 keeps the stream open, since its position is still needed to learn the
  // file's length.
  const bool made = SDL_SaveBMP_RW(screen, memory, 0) == 0;
  const long length = SDL_RWtell(memory);
  SDL_RWclose(memory);
  if (!made || length <= 0) return {};
  bytes.resize(static_cast<size_t>(length));
  return bytes;
}

// write may accept just part of the data, so the loop goes on from the first byte not yet written.
bool writeAll(int fd, const std::vector<char>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

// The random number names the file unless that file exists; then the next free number does, so
// no screenshot replaces an earlier one. The file is created exclusively, never through a link,
// and removed again when it cannot be written whole (a full disk), so no empty file stays.
void takeScreenshot() {
  const std::vector<char> bmp = screenAsBmp();
  const int first = std::rand() % SCREENSHOT_NUMBERS;
  for (int step = 0; step < SCREENSHOT_NUMBERS; ++step) {
    char name[32];
    // The numbers wrap round: starting at 9998, the names tried are 9998, 9999, 0, 1 and so on.
    std::snprintf(name, sizeof name, "screenshots/%d.bmp", (first + step) % SCREENSHOT_NUMBERS);
    const std::string path = playerFileToWrite(name);
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another number; a different error, such as a missing folder,
    // would most likely recur for each one.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      std::printf("%s could not be written: %s\n", path.c_str(), std::strerror(errno));
      return;
    }
    const bool written = !bmp.empty() && writeAll(fd, bmp);
    // Kept at once, because close and unlink may overwrite errno.
    const int error = errno;
    // Some file systems report a failed write only on close, so its result counts too.
    if (close(fd) == 0 && written) return;
    unlink(path.c_str());
    std::printf("%s could not be written: %s\n", path.c_str(), bmp.empty() ? SDL_GetError() : std::strerror(error));
    return;
  }
}

void flipScreen() {
  if (!flipBudget.bounded)
    SDL_Flip(GameState.screen);
  else if (flipBudget.left > 0)
    --flipBudget.left;
}

// With 3, three flips count down to 0 and the budget is then spent; with 0 it is spent from the
// start.
void setFlipBudget(long flips) {
  flipBudget.bounded = flips >= 0;
  flipBudget.left = flips;
}

bool flipBudgetSpent() { return flipBudget.bounded && flipBudget.left <= 0; }

void handleKeys() {
  // This is SDL's own array, brought up to date by event polling, so the queue is drained before
  // this call. The cheat words and the key checks below read it.
  GameState.keyState = SDL_GetKeyState(nullptr);
  if (GameState.joystick && GameState.joystick->button2) runMenu();
  handleCheatWords();
  if (keyHeld(KEY_PAUSE)) {
    if (GameState.soundMode != 0) playSound(SND_PAUSE, 0);
    messageBox(PAUSE_LINES);
  }
  if (keyHeld(KEY_LIFT_A) && keyHeld(KEY_LIFT_B)) cheatLiftHero();
}

void runFrame() {
  while (SDL_PollEvent(&GameState.event)) handleEvent(GameState.event);
  handleKeys();
  if (!GameState.level->backgroundCoversScreen()) SDL_FillRect(GameState.screen, nullptr, GameState.level->bgColor);
  GameState.hero->update();
  GameState.level->drawBackground();
  // These and the items come before drawTiles, so the tiles cover whatever they draw.
  updateEach(GameState.killerBlumes);
  for (cItem* item : GameState.items) item->update();
  GameState.level->drawTiles();
  GameState.fires->update();
  updateEach(GameState.mumpels);
  updateEach(GameState.turtles);
  updateEach(GameState.turtleFlies);
  updateEach(GameState.spinies);
  updateEach(GameState.fireCircles);
  updateEach(GameState.cannons);
  updateEach(GameState.bretts);
  updateEach(GameState.mumpelBigs);
  if (GameState.blood && GameState.hero->starTimer == 0) GameState.bloodDrops->update();
  if (GameState.graxor) GameState.graxor->update();
  GameState.debris->draw();
  drawBump();
  GameState.hero->draw();
  for (cFireball* fireball : GameState.fireballs) fireball->update();
  GameState.particles->draw();
  GameState.popups->draw();
  if (GameState.beforeHud) GameState.beforeHud();
  drawHud();
  if (GameState.showFPS && GameState.fpsText[0]) drawText(GameState.screen, 0, 0, GameState.fpsText, FPS_COLOR);
  drawHelpPicture();
  flipScreen();
  // Comes after the flip, so the frame in which the hero died is still shown.
  if (GameState.hero->dead) reviveHero();
}

void waitFrame() {
  measureFrameRate();
  const Uint32 slot = frameSlot(GameState.gamespeed);
  for (;;) {
    // Unsigned subtraction stays right when the millisecond counter wraps past its maximum.
    Uint32 spent = clockTicks() - GameState.lastWaitEnd;
    if (spent >= slot) break;
    // With a slot of 16, it sleeps while more than 2 ms remain and polls from 14 ms on, as a sleep
    // may overrun.
    if (slot - spent > POLL_MARGIN_MS)
      clockDelay(1);
    else
      clockPollStep();
  }
  // The next slot starts from the actual end of this wait, so a slow frame is not made up for by
  // shorter ones.
  GameState.lastWaitEnd = clockTicks();
}
