/*
 * Plays the ending as a fixed chain: write the full level list, start the music, show the outro
 * pictures, read the list back and enter the main menu. The list must be written before it is
 * read, since the menu offers what loadLevelList finds. Two flags in GameState keep a second
 * ending, met inside that menu, from nesting.
 */
#include "frontend/ending.h"

#include <cstdio>
#include <string>

#include "frontend/filewrite.h"
#include "frontend/menu.h"
#include "level/progression.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamefolder.h"
#include "shell/gamestate.h"
#include "shell/startup.h"

// The array size is fixed by ENDING_LEVELS, so a new level needs that constant raised too.
const tLevelListEntry ENDING_LEVEL_LIST[ENDING_LEVELS] = {
    {"data/levels/old/lab/main", "!- The extreme TumbroTestLab - Massacre -!"},
    {"data/levels/menulevel2", "!- The funky death Jump -!"},
    {"data/levels/old/2/main", "!- The first level of the original Quodlin -!"},
    {"data/levels/old/1/main", "#- Nonsense -#"},
    {"data/levels/1/main", "Lev. 1 - The Escape from the castle"},
    {"data/levels/2/main", "Lev. 2 - Getaway"},
    {"data/levels/3/main", "Lev. 3 - The story starts"},
    {"data/levels/4/main", "Lev. 4 - Gettin' higher"},
    {"data/levels/5/main", "Lev. 5 - First castle"},
    {"data/levels/6/main", "Lev. 6 - Crossed pipes"},
    {"data/levels/7/main", "Lev. 7 - What about stars ?"},
    {"data/levels/8/main", "Lev. 8 - Zoomkin strikes back"},
    {"data/levels/9/main", "Lev. 9 - Castle 2 - Deep down below"},
    {"data/levels/10/main", "Lev. 10 - The Egypt hole 1"},
    {"data/levels/11/main", "Lev. 11 - The Hole 2"},
    {"data/levels/12/main", "Lev. 12 - Nice weather"},
    {"data/levels/13/main", "Lev. 13 - Castle 3 - Trapped"},
    {"data/levels/14/main", "Lev. 14 - A lovely canyon"},
    {"data/levels/15/main", "Lev. 15 - Fire in the Hole"},
    {"data/levels/16/main", "Lev. 16 - Maze"},
    {"data/levels/17/main", "Lev. 17 - Canyon Graxor Battle"},
    {"data/levels/18/main", "Lev. 18 - ?????????????????"},
    {"data/levels/19/main", "Lev. 19 - Castle 4 - Climb The Evil"},
    {"data/levels/20/main", "Lev. 20 - Elevator Attator"},
    {"data/levels/21/main", "Lev. 21 - Big World"},
    {"data/levels/22/main", "Lev. 22 - Zoomkin"},
    {"data/levels/23/main", "Lev. 23 - Way to hell"},
    {"data/levels/24/main", "Lev. 24 - Final Castle - Power Battle"},
};

namespace {

constexpr const char* ENDING_MUSIC = "ending.mid";
constexpr Uint32 OUTRO_PAUSE_MS = 500;

// True when the event ends the picture; a quit request ends the program.
bool endsPicture(const SDL_Event& event) {
  if (event.type == SDL_QUIT) shutdown();
  return event.type == SDL_KEYDOWN;
}

// Without a picture the screen keeps its content but is still flipped.
void drawAtTopLeft(SDL_Surface* picture) {
  SDL_Rect at = {0, 0, 0, 0};
  if (picture) SDL_BlitSurface(picture, nullptr, GameState.screen, &at);
  flipScreen();
}

// Draws the picture after each pass over the queue until a key-down has been seen.
// Between passes the loop sleeps on the queue: the picture does not change meanwhile.
void showUntilKey(SDL_Surface* picture) {
  // Noted rather than acted on at once, so the rest of the queue is drained and the picture is
  // drawn at least once even if a key was already waiting.
  bool done = false;
  for (;;) {
    while (SDL_PollEvent(&GameState.event))
      if (endsPicture(GameState.event)) done = true;
    drawAtTopLeft(picture);
    if (done) return;
    // A failed wait ends the picture, as no key could arrive any more.
    if (!clockWaitEvent(&GameState.event)) return;
    if (endsPicture(GameState.event)) done = true;
  }
}

void showOutroPicture(int number) {
  char path[32];
  std::snprintf(path, sizeof path, "data/gfx/story/outro%d", number);
  // With the flip budget spent the picture is not loaded; the null is accepted by the drawing and
  // skipped by the freeing below.
  SDL_Surface* picture = flipBudgetSpent() ? nullptr : loadImage(path);
  if (number > 1) clockDelay(OUTRO_PAUSE_MS);
  showUntilKey(picture);
  // The screen is blanked between pictures; the last one stays up until the menu draws over it.
  if (number < OUTRO_PICTURES) {
    SDL_FillRect(GameState.screen, nullptr, 0);
    flipScreen();
  }
  if (picture) SDL_FreeSurface(picture);
}

}  // namespace

// Each level takes two lines, path then title. Newlines stand only between lines, so 28 levels
// give 56 lines and no newline at the end.
bool writeEndingLevelList() {
  std::string text;
  for (int i = 0; i < ENDING_LEVELS; ++i) {
    if (i > 0) text += '\n';
    text += ENDING_LEVEL_LIST[i].path;
    text += '\n';
    text += ENDING_LEVEL_LIST[i].title;
  }
  return writeFileReplacing(playerFileToWrite(LEVEL_LIST_FILE).c_str(), text.data(), text.size());
}

void playEnding() {
  // Met again while the ending's own menu loads a level (a save that leads into the end level):
  // the running ending plays once more when its menu is left, rather than nest inside itself.
  if (GameState.endingRunning) {
    GameState.endingAgain = true;
    return;
  }
  GameState.endingRunning = true;
  do {
    // Cleared at the start of each round, so only a request made during this round brings another.
    GameState.endingAgain = false;
    // The result is not needed: if the write fails, the old list is still whole and is read back
    // below.
    writeEndingLevelList();
    playMusic(ENDING_MUSIC);
    for (int number = 1; number <= OUTRO_PICTURES; ++number) showOutroPicture(number);
    loadLevelList();
    runMenu();
  } while (GameState.endingAgain);
  // Cleared after the last round, so an ending reached later starts normally.
  GameState.endingRunning = false;
}
