// Headless test harness: SDL with the dummy drivers, a 640x480 software screen, virtual time.
// The game is started once per test program; tests reset the parts of GameState they use.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

// Path of the built game tree (build/game), where the generated data lives.
std::string gameDir();

// A fresh temporary directory that becomes the working directory for the scope's lifetime.
class ScopedTempDir {
 public:
  ScopedTempDir();
  ~ScopedTempDir();
  const std::string& path() const { return dir; }
  // Writes a file (relative to the directory), creating its folders.
  void write(const std::string& relativePath, const std::string& content) const;
  std::string read(const std::string& relativePath) const;

 private:
  std::string dir;
  std::string previous;
};

// Working directory set to the game tree for the scope's lifetime, so data/ paths resolve.
class ScopedGameDir {
 public:
  ScopedGameDir();
  ~ScopedGameDir();

 private:
  std::string previous;
};

// Holds (1) or releases (0) a key in GameState.keyState.
void holdKey(int key, bool held = true);
// Releases every key.
void releaseAllKeys();
// Pushes a key-down event for key.
void pushKeyDown(int key);
// True when no event waits in SDL's queue.
bool eventQueueEmpty();
// While alive, the virtual clock calls the function at every delay and poll step, so a test can
// play the player inside the game's own waiting loops (ending, menu, message box).
class ScopedIdlePlayer {
 public:
  explicit ScopedIdlePlayer(std::function<void()> play);
  ~ScopedIdlePlayer();
};
// Reads the screen pixel at (x, y) as r, g, b.
void screenPixel(int x, int y, Uint8* r, Uint8* g, Uint8* b);
// Captures standard output written while fn runs.
template <class Fn>
std::string captureStdout(Fn fn);

std::string beginCapture();
std::string endCapture();

template <class Fn>
std::string captureStdout(Fn fn) {
  beginCapture();
  fn();
  return endCapture();
}
