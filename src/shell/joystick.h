// The first joystick, when one is attached. Flags follow the last axis and button events.
#pragma once

#include <SDL.h>

constexpr int JOYSTICK_DEAD_ZONE = 3000;

class cJoystick {
 public:
  // Opens joystick 0 when SDL reports one; all flags start clear.
  cJoystick();
  // Closes the device if it was opened.
  ~cJoystick();
  void close();
  // Updates the flags from one event; does nothing when no joystick is present.
  void updateFromEvent(const SDL_Event& event);
  void clearFlags();

  SDL_Joystick* device = nullptr;
  bool present = false;
  bool left = false;
  bool right = false;
  bool up = false;
  bool down = false;
  bool button0 = false;
  bool button1 = false;
  bool button2 = false;
};
