// The levels the benchmarks and the allocation test play: a typical level of the game, a stress
// level with every object list near full on one screen, and a level file with every cell set.
#pragma once

#include <string>

constexpr const char* TYPICAL_LEVEL = "data/levels/1/main";
// The game's own stress scene: the test lab entered by the pipe of its fire-circle room (start 3),
// the hero then put in a resting gap between the floor's circles halfway along the room, under
// the middle of its field of 190 overhead circles; the 200 walkers, 200 turtles, 200 spinies,
// 200 flying turtles and 300 flames of the other rooms stay in their lists.
constexpr const char* LAB_LEVEL = "data/levels/old/lab/main";
constexpr int LAB_START = 3;
constexpr int LAB_HERO_X = 12340;
constexpr int HERO_SCREEN_X = 320;  // where the camera keeps the hero
// Where the stress arena sits: the camera is put here, so every object of it is on screen.
constexpr int STRESS_SCROLL_X = 4000;
constexpr int STRESS_SCROLL_Y = 3520;

// Writes the stress level into dir and returns its path.
std::string writeStressLevel(const std::string& dir);
// Writes a 400 x 100 level with every tile, bonus and coin cell set and every list full.
std::string writeFullLevel(const std::string& dir);

// A level played from its start over and over: the level is loaded again every framesPerLoad
// frames, so a long run keeps measuring the same kind of frame.
class cScene {
 public:
  // heroX, when set, moves the hero there after the load and the camera with him.
  cScene(std::string path, int framesPerLoad, bool stress, int start = 0, int heroX = 0);
  // True when the next frame needs a fresh load first.
  bool loadDue() const { return framesSinceLoad >= framesPerLoad; }
  // Loads the level and sets the scene up: the hero cannot be killed by a hit (he blinks),
  // and the stress scene adds the animated flames, a full ring of flying blood and the rest.
  void load();
  // The stress scene's short-lived parts again (blood ring, items, the boss's hammers in the
  // air), without a new load.
  void refill();
  // One frame of play, as the game's frame loop runs it (what a player's held keys would add
  // each frame included).
  void frame();

 private:
  void fillStressScene();
  void turnTurtlesIntoShells();
  void spawnItems();
  void throwAllHammers();
  void throwFireballs();
  std::string levelPath;
  int startIndex;
  int heroX;
  int framesPerLoad;
  int framesSinceLoad;
  bool isStress;
};
