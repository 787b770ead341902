#include "frontend/messagebox.h"

#include <SDL_gfxPrimitives.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"
#include "shell/startup.h"
#include "shell/text.h"

const char* const PAUSE_LINES[MESSAGE_LINES] = {"Game Paused", " ", " ", "The journey goes on", " ", " ", " "};

namespace {

constexpr int BOX_MARGIN = 100;
constexpr int BOX_LAYERS = 30;
constexpr int BOX_LAYER_STEP = 5;
constexpr Uint8 BOX_RED = 8;
constexpr Uint8 BOX_GREEN = 117;
constexpr Uint8 BOX_BLUE = 94;
constexpr Uint8 BOX_OPACITY = 50;
constexpr int TEXT_X = 150;
constexpr int TEXT_Y[MESSAGE_LINES] = {160, 200, 220, 240, 260, 280, 300};
constexpr int TEXT_SIZE = 670;  // a level line's length
constexpr Uint32 SMALL_TEXT_BLACK = 0x000000FF;

// Layers shrinking towards the middle, so the colour is strongest there.
void dimBox() {
  SDL_Surface* screen = GameState.screen;
  SDL_LockSurface(screen);
  for (int layer = 0; layer < BOX_LAYERS; ++layer) {
    const int d = layer * BOX_LAYER_STEP;
    const int left = BOX_MARGIN + d;
    const int top = BOX_MARGIN + d;
    const int right = GameState.screenW - BOX_MARGIN - d;
    const int bottom = GameState.screenH - BOX_MARGIN - d;
    // The fill would swap reversed corners; a reversed rectangle covers nothing.
    if (right < left || bottom < top) continue;
    boxRGBA(screen, static_cast<Sint16>(left), static_cast<Sint16>(top), static_cast<Sint16>(right),
            static_cast<Sint16>(bottom), BOX_RED, BOX_GREEN, BOX_BLUE, BOX_OPACITY);
  }
  SDL_UnlockSurface(screen);
}

void drawLine(const char* text, int y) {
  char shown[TEXT_SIZE];
  std::snprintf(shown, sizeof shown, "%s", text ? text : "");
  for (char* c = shown; *c; ++c)
    if (*c == '_') *c = ' ';
  if (!shown[0]) return;
  if (!GameState.font) {
    // Without the font the box still reads, in the small built-in letters.
    drawText(GameState.screen, TEXT_X, y, shown, SMALL_TEXT_BLACK);
    return;
  }
  const SDL_Color black = {0, 0, 0, 0};
  SDL_Surface* rendered = TTF_RenderText_Blended(GameState.font, shown, black);
  if (!rendered) return;
  SDL_Rect at = {static_cast<Sint16>(TEXT_X), static_cast<Sint16>(y), 0, 0};
  SDL_BlitSurface(rendered, nullptr, GameState.screen, &at);
  SDL_FreeSurface(rendered);
}

// True when the event ends the wait.
bool closesBox(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) return true;
  if (event.type == SDL_QUIT) shutdown();
  cJoystick* joystick = GameState.joystick;
  if (!joystick) return false;
  joystick->updateFromEvent(event);
  return joystick->button0 || joystick->button1 || joystick->button2;
}

void waitForKeyOrButton() {
  bool done = false;
  while (!done) {
    if (!clockWaitEvent(&GameState.event)) return;
    // Everything queued with the closing event goes too, so none of it carries into play.
    do {
      if (closesBox(GameState.event)) done = true;
    } while (SDL_PollEvent(&GameState.event));
  }
}

}  // namespace

void messageBox(const char* const texts[MESSAGE_LINES]) {
  dimBox();
  for (int i = 0; i < MESSAGE_LINES; ++i) drawLine(texts[i], TEXT_Y[i]);
  flipScreen();
  waitForKeyOrButton();
}
