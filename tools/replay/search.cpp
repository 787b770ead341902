#include "search.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "level/level.h"
#include "session.h"
#include "shell/gamestate.h"

namespace replay {
namespace {

constexpr int CHUNK_FRAMES = 8;      // frames decided at a time
constexpr int PLAN_FRAMES = 48;      // frames a plan looks ahead, its first chunk included
constexpr float NEAR_PIXELS = 8;     // ends this close count as equally good
constexpr float CLEAR_WALK_PIXELS = 150;  // walking a whole plan freely gains about 190
constexpr float CLEAR_FOLLOW_PIXELS = 100;  // the rest of the last plan still gains this much
constexpr int FRAME_LIMIT = 15000;
constexpr int STUCK_CHUNKS = 120;    // chunks without a new furthest point before giving up
constexpr float DEATH = -1e9f;
constexpr int CASTLE_FLAG_REACH = 60;  // the flag is touched within the castle's first 70 pixels
// Feet below the top of row 98, the lowest floor of the shipped levels: falling into a pit.
constexpr float PIT_FEET = 98 * 40 + 8;
constexpr float GOAL = 1e9f;

using Plan = std::vector<unsigned>;  // held keys, frame by frame

// First moves in the order they are preferred: walking on first, waiting, going back and down last.
const unsigned MOVES[] = {KEY_RIGHT, KEY_RIGHT | KEY_JUMP, KEY_RIGHT | KEY_FIRE | KEY_JUMP, KEY_RIGHT | KEY_FIRE, 0,
                          KEY_LEFT, KEY_DOWN};

// How a plan goes on after its first chunk: walking, a walking jump, standing.
struct Continuation {
  unsigned first;
  int firstFrames;
  unsigned then;
};
const Continuation CONTINUATIONS[] = {
    {KEY_RIGHT, PLAN_FRAMES, KEY_RIGHT}, {KEY_RIGHT | KEY_JUMP, 20, KEY_RIGHT}, {0, PLAN_FRAMES, 0}};

Plan makePlan(unsigned move, const Continuation& next) {
  Plan plan(CHUNK_FRAMES, move);
  for (int i = CHUNK_FRAMES; i < PLAN_FRAMES; ++i) plan.push_back(i - CHUNK_FRAMES < next.firstFrames ? next.first : next.then);
  return plan;
}

// The rest of a plan after its first chunk, padded to full length with one key set.
Plan shiftedPlan(const Plan& plan, unsigned padding) {
  Plan next(plan.begin() + CHUNK_FRAMES, plan.end());
  next.resize(PLAN_FRAMES, padding);
  return next;
}

// What the search aims at. Past the castle's flag nothing more is gained: the way on is to
// jump at the flag. An exit pipe is a place to stand on, not a direction: going past it
// counts as much as falling short.
struct Aim {
  bool exitPipe = false;
  float furthestUseful = GOAL;
  float pipeX = 0;  // where the hero stands over the exit pipe, when the goal is one
};

float judge(const Outcome& outcome, const Aim& aim) {
  if (outcome.reached) return GOAL - static_cast<float>(outcome.frames);
  if (outcome.died || outcome.heroFeet > PIT_FEET) return DEATH;
  if (aim.exitPipe) return aim.pipeX - std::fabs(outcome.heroX - aim.pipeX);
  return outcome.heroX < aim.furthestUseful ? outcome.heroX : aim.furthestUseful;
}

// The hero's x that centres him on the exit's trigger, which spans 10 pixels from 5 past its x.
constexpr float PIPE_TRIGGER_MIDDLE = 10;
constexpr float HERO_HALF_WIDTH = 19;

float pipeStandingX(const cLevel& level, const std::string& path) {
  for (const tExit& exit : level.exits)
    if (exit.x != 0 && path == exit.path) return static_cast<float>(exit.x) + PIPE_TRIGGER_MIDDLE - HERO_HALF_WIDTH;
  return GOAL;
}

// Plays a plan in a forked copy of the game; the copy reports how good the end is.
float tryPlan(cRun& run, const Plan& plan, const Aim& aim) {
  int channel[2];
  if (pipe(channel) != 0) return DEATH;
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    for (unsigned keys : plan) run.step(keys);
    float value = judge(run.outcome(), aim);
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

// Walking on when that stays safe and gains ground; otherwise the plan that ends furthest,
// counting the rest of the last plan, so a way once found is never lost by re-deciding.
// An exit pipe may need the down key held on its top.
const Continuation DUCK_INTO_PIPE = {KEY_DOWN, PLAN_FRAMES, KEY_DOWN};

Plan choosePlan(cRun& run, const Plan& previous, const Aim& aim) {
  const float here = judge(run.outcome(), aim);
  std::vector<Plan> plans;
  if (!previous.empty()) {
    plans.push_back(shiftedPlan(previous, KEY_RIGHT));
    if (tryPlan(run, plans.back(), aim) > here + CLEAR_FOLLOW_PIXELS) return plans.back();
    plans.push_back(shiftedPlan(previous, 0));
  }
  const Plan walk = makePlan(KEY_RIGHT, CONTINUATIONS[0]);
  if (tryPlan(run, walk, aim) > here + CLEAR_WALK_PIXELS) return walk;
  for (unsigned move : MOVES) {
    for (const Continuation& next : CONTINUATIONS) plans.push_back(makePlan(move, next));
    if (aim.exitPipe) plans.push_back(makePlan(move, DUCK_INTO_PIPE));
  }
  std::vector<float> values;
  float best = DEATH;
  for (const Plan& plan : plans) {
    values.push_back(tryPlan(run, plan, aim));
    if (values.back() > best) best = values.back();
  }
  for (size_t i = 0; i < plans.size(); ++i)
    if (values[i] >= best - NEAR_PIXELS) return plans[i];
  return walk;
}

}  // namespace

bool searchInputs(Script& script, int prefixFrames, void (*progress)(const Script&, const Outcome&)) {
  Script prefix = script;
  script.steps.clear();
  cRun run(script);
  for (int frame = 0; frame < prefixFrames && !run.outcome().over; ++frame) {
    run.step(prefix.keysAt(frame));
    script.append(prefix.keysAt(frame));
  }
  Aim aim;
  aim.exitPipe = !script.goalIsCastle;
  if (aim.exitPipe) aim.pipeX = pipeStandingX(*GameState.level, script.goalPath);
  const tCastle& castle = GameState.level->castle;
  if (script.goalIsCastle && castle.present) aim.furthestUseful = static_cast<float>(castle.x + CASTLE_FLAG_REACH);
  float furthest = aim.exitPipe ? judge(run.outcome(), aim) : run.outcome().heroX;
  int chunksSinceProgress = 0;
  Plan plan;
  while (!run.outcome().over && script.frameCount() < FRAME_LIMIT && chunksSinceProgress < STUCK_CHUNKS) {
    plan = choosePlan(run, plan, aim);
    for (int i = 0; i < CHUNK_FRAMES; ++i) {
      run.step(plan[i]);
      script.append(plan[i]);
    }
    const float reach = aim.exitPipe ? judge(run.outcome(), aim) : run.outcome().heroX;
    if (reach > furthest + 1) {
      furthest = reach;
      chunksSinceProgress = 0;
    } else {
      ++chunksSinceProgress;
    }
    if (progress) progress(script, run.outcome());
  }
  return run.outcome().reached;
}

}  // namespace replay
