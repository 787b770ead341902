// Score pop-ups: the way enemy and bonus points reach the score, shown as text rising
// from where they were earned. One ring, created at start-up, drawn once per frame.
#pragma once

constexpr int POPUP_SLOTS = 20;
constexpr int POPUP_TEXT_SIZE = 12;   // room for any int, so no value is ever cut off
constexpr int POPUP_FRAMES = 50;      // a pop-up rises one pixel per frame for this long
constexpr int POPUP_RISE_START = 20;  // the text starts this far below the given y
constexpr unsigned POPUP_COLOR = 0xFFFFFFF6;

struct tScorePopup {
  float x = 0;  // 0: not shown
  float y = 0;
  char text[POPUP_TEXT_SIZE] = " ";
  int frames = 0;
};

class cScorePopups {
 public:
  // Adds points to the score and starts their text at level position (x, y).
  // Points 0 stand for an extra life and show "1-UP".
  void add(int x, int y, int points);
  // Raises, draws and ages every shown pop-up (frame loop, level-completion walk).
  void draw();

  tScorePopup entries[POPUP_SLOTS];
  int next = 0;
};
