/*
 * Adds earned points to the score at once and shows them as rising text, reusing the oldest of the
 * ring's slots when all have been taken.
 */
#include "items/scorepopups.h"

#include <cstdio>

#include "shell/gamestate.h"
#include "shell/text.h"

void cScorePopups::add(int x, int y, int points) {
  GameState.score += points;
  if (next >= POPUP_SLOTS) next = 0;
  tScorePopup& popup = entries[next];
  popup.x = static_cast<float>(x);
  popup.y = static_cast<float>(y + POPUP_RISE_START);
  popup.frames = 0;
  if (points == 0)
    std::snprintf(popup.text, POPUP_TEXT_SIZE, "1-UP");
  else
    std::snprintf(popup.text, POPUP_TEXT_SIZE, "%d", points);
  ++next;
}

void cScorePopups::draw() {
  for (tScorePopup& popup : entries) {
    // Points earned at x 0 or less still count in the score but show no text.
    if (popup.x <= 0 || popup.frames >= POPUP_FRAMES) continue;
    popup.y -= 1;
    drawText(GameState.screen, static_cast<int>(popup.x - GameState.scrollX - 1),
             static_cast<int>(popup.y - GameState.scrollY - 1), popup.text, POPUP_COLOR);
    ++popup.frames;
  }
}
