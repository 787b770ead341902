#include "search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "session.h"

namespace replay {
namespace {

constexpr int CHUNK_FRAMES = 8;      // frames decided at a time
constexpr int AHEAD_FRAMES = 48;     // frames played after a chunk to see a pit or a hit coming
constexpr float NEAR_PIXELS = 8;     // ends this close count as equally good
constexpr float CLEAR_WALK_PIXELS = 150;  // walking the chunk and the look-ahead freely gains about 220
constexpr int FRAME_LIMIT = 15000;
constexpr int STUCK_CHUNKS = 120;    // chunks without a new furthest point before giving up
constexpr float DEATH = -1e9f;
constexpr float GOAL = 1e9f;

// Moves in the order they are preferred: walking on is tried first, waiting and going back last.
const unsigned MOVES[] = {KEY_RIGHT,
                          KEY_RIGHT | KEY_JUMP,
                          KEY_RIGHT | KEY_FIRE | KEY_JUMP,
                          KEY_RIGHT | KEY_FIRE,
                          KEY_JUMP,
                          0,
                          KEY_LEFT,
                          KEY_LEFT | KEY_JUMP};

// How a chunk may go on: walking, a walking jump, or standing still.
struct Continuation {
  unsigned first;
  int firstFrames;
  unsigned then;
};
const Continuation CONTINUATIONS[] = {
    {KEY_RIGHT, AHEAD_FRAMES, KEY_RIGHT}, {KEY_RIGHT | KEY_JUMP, 20, KEY_RIGHT}, {0, AHEAD_FRAMES, 0}};

float judge(const Outcome& outcome) {
  if (outcome.reached) return GOAL - static_cast<float>(outcome.frames);
  if (outcome.died) return DEATH;
  return outcome.heroX;
}

// Plays a chunk and a continuation in a forked copy of the game; the copy reports the end.
float tryAhead(cRun& run, unsigned move, const Continuation& next) {
  int channel[2];
  if (pipe(channel) != 0) return DEATH;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    for (int i = 0; i < CHUNK_FRAMES; ++i) run.step(move);
    for (int i = 0; i < AHEAD_FRAMES; ++i) run.step(i < next.firstFrames ? next.first : next.then);
    float value = judge(run.outcome());
    ssize_t written = write(channel[1], &value, sizeof value);
    _exit(written == sizeof value ? 0 : 1);
  }
  close(channel[1]);
  float value = DEATH;
  if (child < 0 || read(channel[0], &value, sizeof value) != sizeof value) value = DEATH;
  close(channel[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return value;
}

// The best end a move can lead to over the continuations.
float bestAfter(cRun& run, unsigned move) {
  float best = DEATH;
  for (const Continuation& next : CONTINUATIONS) {
    float value = tryAhead(run, move, next);
    if (value > best) best = value;
    if (best >= GOAL / 2) break;
  }
  return best;
}

// Walking on when that stays safe and gains ground; otherwise the move whose best continuation
// ends furthest, and of moves about as good the preferred one.
unsigned chooseMove(cRun& run) {
  if (tryAhead(run, KEY_RIGHT, CONTINUATIONS[0]) > run.outcome().heroX + CLEAR_WALK_PIXELS) return KEY_RIGHT;
  float values[sizeof MOVES / sizeof MOVES[0]];
  float best = DEATH;
  for (size_t i = 0; i < sizeof MOVES / sizeof MOVES[0]; ++i) {
    values[i] = bestAfter(run, MOVES[i]);
    if (values[i] > best) best = values[i];
  }
  for (size_t i = 0; i < sizeof MOVES / sizeof MOVES[0]; ++i)
    if (values[i] >= best - NEAR_PIXELS) return MOVES[i];
  return MOVES[0];
}

}  // namespace

bool searchInputs(Script& script, void (*progress)(const Script&, const Outcome&)) {
  script.steps.clear();
  cRun run(script);
  float furthest = run.outcome().heroX;
  int chunksSinceProgress = 0;
  while (!run.outcome().over && script.frameCount() < FRAME_LIMIT && chunksSinceProgress < STUCK_CHUNKS) {
    unsigned move = chooseMove(run);
    for (int i = 0; i < CHUNK_FRAMES; ++i) run.step(move);
    script.append(move, CHUNK_FRAMES);
    if (run.outcome().heroX > furthest + 1) {
      furthest = run.outcome().heroX;
      chunksSinceProgress = 0;
    } else {
      ++chunksSinceProgress;
    }
    if (progress) progress(script, run.outcome());
  }
  return run.outcome().reached;
}

}  // namespace replay
