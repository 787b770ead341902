/*
 * Keeps the state of joystick 0 as plain flags that other code can poll. The constructor tries to
 * open the device, and updateFromEvent changes flags only while that device is open.
 */
#include "shell/joystick.h"

cJoystick::cJoystick() {
  if (SDL_NumJoysticks() >= 0) {
    SDL_JoystickEventState(SDL_ENABLE);
    device = SDL_JoystickOpen(0);
    // With no joystick attached the open gives null, so present stays false and the other methods
    // use it as their guard.
    present = device != nullptr;
  }
}

cJoystick::~cJoystick() { close(); }

void cJoystick::close() {
  if (!present) return;
  SDL_JoystickClose(device);
  device = nullptr;
  present = false;
}

void cJoystick::updateFromEvent(const SDL_Event& event) {
  if (!present) return;
  switch (event.type) {
    case SDL_JOYAXISMOTION: {
      const int value = event.jaxis.value;
      if (event.jaxis.axis == 1) {
        // Both directions are set from each event, so a centred stick clears them: -5000 sets up,
        // 5000 sets down, and 3000 exactly sets neither.
        up = value < -JOYSTICK_DEAD_ZONE;
        down = value > JOYSTICK_DEAD_ZONE;
      } else if (event.jaxis.axis == 0) {
        left = value < -JOYSTICK_DEAD_ZONE;
        right = value > JOYSTICK_DEAD_ZONE;
      }
      break;
    }
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP: {
      const bool held = event.type == SDL_JOYBUTTONDOWN;
      if (event.jbutton.button == 0) button0 = held;
      if (event.jbutton.button == 1) button1 = held;
      if (event.jbutton.button == 2) button2 = held;
      break;
    }
    default:
      break;
  }
}

void cJoystick::clearFlags() {
  left = right = up = down = false;
  button0 = button1 = button2 = false;
}
