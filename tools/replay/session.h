// Runs the real game headless (dummy drivers, virtual time) or in a window, one level at a time.
#pragma once

#include <string>

#include "replayscript.h"

namespace replay {

// Starts SDL and loads what play needs. The game tree's data is reached through a temporary
// folder of links, so a run never writes the player's save file; a level file that runs the
// game's ending is loaded without it, so reaching the last castle simply counts as the goal.
// False with a message on failure.
bool startGame(const std::string& gameDir, bool headless, std::string& error);
void stopGame();

struct Outcome {
  bool over = false;     // reached the goal or died
  bool reached = false;
  bool died = false;
  int frames = 0;
  int score = 0;
  float heroX = 0;
  float heroY = 0;
  float heroFeet = 0;  // heroY plus his height
  float heroVx = 0;
  float heroVy = 0;
  bool standing = false;  // on the ground or carried by a platform
  bool tookOff = false;   // the last frame lifted him off the ground into a rise (a jump)
  int power = 0;          // the hero's form
  int enemiesInPlay = 0;  // walkers, turtles, flying turtles and spinies not yet beaten
};

// One attempt at a level: loads it fresh with a new hero and the script's seed.
class cRun {
 public:
  explicit cRun(const Script& script);
  // Plays one frame with these keys held (Key bits). Frames after the end change nothing.
  void step(unsigned keys);
  // Plays one frame with whatever the keyboard holds (a player at the window).
  unsigned stepFromKeyboard();
  const Outcome& outcome() const { return result; }

 private:
  void frame();
  void observeHero();
  const Script& script;
  Outcome result;
};

// Saves the screen as a BMP file; false when it cannot be written.
bool saveScreen(const std::string& path);

}  // namespace replay
