#include "windows.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <sstream>

#include "forked.h"
#include "level/level.h"
#include "player/player.h"

namespace replay {
namespace {

constexpr double FRAMES_PER_SECOND = 1000.0 / 14;  // the game's pace: a frame every 14 ms

// What the clean run sends back: each frame's keys and outcome, and each line's start.
struct tRecord {
  bool lineStart = false;
  int line = -1;      // the line that starts; -1 for the level's start
  unsigned keys = 0;  // the frame's keys, or the keys held when the line starts
  Outcome state;      // after the frame, or when the line starts
};

struct tLineStart {
  int frame = -1;  // frames played before it; -1 when the line was never reached
  unsigned held = 0;
  Outcome state;
};

struct tCleanRun {
  Outcome initial;
  std::vector<unsigned> keys;
  std::vector<Outcome> after;  // after each frame
  std::vector<tLineStart> starts;
  // Where the run stands when `frame` frames have been played.
  const Outcome& before(int frame) const { return frame == 0 ? initial : after[static_cast<size_t>(frame - 1)]; }
};

bool playClean(const Plan& plan, tCleanRun& clean) {
  std::vector<tRecord> records;
  runForked<tRecord>(
      [&](std::vector<tRecord>& found) {
        Script keys = plan.header;
        cRun run(keys);
        found.push_back({true, -1, 0, run.outcome()});
        std::vector<Outcome> trace;
        cPlanDriver driver(run, keys, plan.lines);
        driver.afterFrame = [&] { trace.push_back(run.outcome()); };
        driver.beforeLine = [&](size_t line) {
          found.push_back({true, static_cast<int>(line), driver.held, run.outcome()});
          return true;
        };
        driver.drive();
        for (size_t frame = 0; frame < trace.size(); ++frame)
          found.push_back({false, -1, keys.keysAt(static_cast<int>(frame)), trace[frame]});
      },
      records);
  clean.starts.assign(plan.lines.size() + 1, tLineStart());
  for (const tRecord& record : records) {
    if (!record.lineStart) {
      clean.keys.push_back(record.keys);
      clean.after.push_back(record.state);
    } else if (record.line < 0) {
      clean.initial = record.state;
    } else {
      clean.starts[static_cast<size_t>(record.line)] = {record.state.frames, record.keys, record.state};
    }
  }
  return !clean.after.empty() && clean.after.back().reached;
}

// A move of the clean run: where the trials start driving the plan again.
struct tMove {
  tWindow window;
  size_t resume = 0;  // the line the trials drive from
  unsigned held = 0;  // the keys held before the move, which lengthen the run before it
};

bool standsStill(const tCleanRun& clean, int from, int to) {
  for (int frame = from; frame <= to; ++frame)
    if (!clean.before(frame).standing) return false;
  return std::fabs(clean.before(to).heroX - clean.before(from).heroX) < 1.0f;
}

int columnAt(const Outcome& state) { return static_cast<int>(state.heroX + HERO_WIDTH / 2.0f) / TILE_SIZE; }

std::vector<tMove> findMoves(const Plan& plan, const tCleanRun& clean) {
  std::vector<tMove> moves;
  for (size_t line = 0; line < plan.lines.size(); ++line) {
    const tLineStart& start = clean.starts[line];
    if (start.frame < 0) continue;
    std::istringstream words(plan.lines[line]);
    std::string verb, keyText;
    int count = 0;
    words >> verb;
    tMove move;
    move.window.line = static_cast<int>(line) + 1;
    if (verb == "press" && words >> keyText >> count && keyText.find('J') != std::string::npos) {
      // Only a press that takes him off the ground is a jump.
      const int frame = start.frame;
      if (frame >= static_cast<int>(clean.after.size()) || !clean.after[static_cast<size_t>(frame)].tookOff) continue;
      move.window.jump = true;
      move.window.frame = frame;
      move.resume = line;
      move.held = start.held;
    } else if (verb == "await" || verb == "wait") {
      const tLineStart& next = clean.starts[line + 1];
      if (next.frame < 0 || next.frame >= static_cast<int>(clean.after.size())) continue;
      const bool still = (start.held & (KEY_LEFT | KEY_RIGHT)) == 0 && standsStill(clean, start.frame, next.frame);
      if (!still || (verb == "wait" && next.frame - start.frame < 2)) continue;
      move.window.jump = false;
      move.window.frame = next.frame;
      move.resume = line + 1;
      move.held = start.held;
    } else {
      continue;
    }
    move.window.column = columnAt(clean.before(move.window.frame));
    moves.push_back(move);
  }
  return moves;
}

// The same place and speed, form and enemies beaten: the run goes on as the clean one did (a
// coin more or less does not change the way).
bool backOnTheCleanRun(const Outcome& a, const Outcome& b) {
  return a.heroX == b.heroX && a.heroY == b.heroY && a.heroVx == b.heroVx && a.heroVy == b.heroVy &&
         a.standing == b.standing && a.power == b.power && a.enemiesInPlay == b.enemiesInPlay;
}

// Drives the plan from the move's line on, on a copy of the run (in a forked child). It gets
// through when it reaches the goal, when at a later line's start it is back on the clean run at
// the same frame, or when at a line's start WINDOW_HORIZON frames after the move's moment it is
// still alive and in the same form, having stood on the ground after it: what comes later is
// timed by the plan's own lines, tied to his place, and is the next move's window. The horizon
// is checked between lines, so that an "await" in reach plays out as it would in the plan.
bool trialGetsThrough(cRun& trial, const Plan& plan, const tCleanRun& clean, const tMove& move) {
  Script keys;
  cPlanDriver driver(trial, keys, plan.lines);
  driver.held = move.held;
  const int moment = move.window.frame;
  const int horizon = moment + WINDOW_HORIZON;
  driver.frameCeiling = std::max(horizon, static_cast<int>(clean.after.size())) + WINDOW_STUCK;
  const int power = clean.before(moment).power;
  // A press that does not take him off the ground (in the air, or with the key still down) is
  // no take-off: the game's rule starts a jump only from the ground, on a new press.
  const int first = trial.outcome().frames + 1;
  bool tookOff = !move.window.jump;
  bool stoodAfter = false;
  driver.afterFrame = [&] {
    const Outcome& now = trial.outcome();
    tookOff = tookOff || (now.frames == first && now.tookOff);
    stoodAfter = stoodAfter || (now.frames > first && now.standing);
  };
  bool through = false;
  driver.beforeLine = [&](size_t line) {
    const Outcome& now = trial.outcome();
    if (now.frames >= first && !tookOff) return false;
    if (now.frames >= horizon) {
      through = stoodAfter && now.power >= power;
      return false;
    }
    const tLineStart& start = clean.starts[line];
    if (line <= move.resume || start.frame < 0) return true;
    through = start.frame == now.frames && backOnTheCleanRun(now, start.state);
    return !through;
  };
  driver.drive(move.resume, plan.lines.size());
  const Outcome& end = trial.outcome();
  if (!tookOff || end.died) return false;
  return through || end.reached;
}

// Whether the move still gets through made `offset` frames from the clean run's moment, tried
// in a forked copy of `run` (which stands before it): the run up to the move is lengthened with
// the keys held before it, or cut short.
bool triedAt(const cRun& run, const Plan& plan, const tCleanRun& clean, const tMove& move, int offset) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    cRun trial = run;
    const int moment = move.window.frame;
    for (int frame = trial.outcome().frames; frame < moment + offset && !trial.outcome().over; ++frame)
      trial.step(frame < moment ? clean.keys[static_cast<size_t>(frame)] : move.held);
    _exit(!trial.outcome().over && trialGetsThrough(trial, plan, clean, move) ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The window of one move, from the run as it stands WINDOW_REACH frames before it (or at the
// level's start): outwards from the clean run's moment, which gets through, until a moment that
// does not, on either side.
void measureMove(const cRun& run, const Plan& plan, const tCleanRun& clean, tMove& move) {
  const int soonest = run.outcome().frames - move.window.frame;
  move.window.earliest = 0;
  while (move.window.earliest > std::max(-WINDOW_REACH, soonest) &&
         triedAt(run, plan, clean, move, move.window.earliest - 1))
    --move.window.earliest;
  if (move.window.earliest == soonest && soonest > -WINDOW_REACH) move.window.earliest = -WINDOW_REACH;
  move.window.latest = 0;
  while (move.window.latest < WINDOW_REACH && triedAt(run, plan, clean, move, move.window.latest + 1))
    ++move.window.latest;
}

}  // namespace

const tWindow* tWindows::tightest() const {
  const tWindow* best = nullptr;
  for (const tWindow& move : moves)
    if (!best || move.size() < best->size()) best = &move;
  return best;
}

bool measureWindows(const Plan& plan, tWindows& windows, std::string& error) {
  windows = tWindows();
  tCleanRun clean;
  if (!playClean(plan, clean)) {
    error = "the plan does not reach its goal";
    return false;
  }
  windows.frames = static_cast<int>(clean.after.size());
  std::vector<tMove> moves = findMoves(plan, clean);
  // One forked copy plays the clean run once; each move is measured in a copy of it made a
  // little before the move.
  std::vector<int> edges;
  runForked<int>(
      [&](std::vector<int>& found) {
        cRun run(plan.header);
        for (tMove& move : moves) {
          const int from = std::max(0, move.window.frame - WINDOW_REACH);
          while (run.outcome().frames < from) run.step(clean.keys[static_cast<size_t>(run.outcome().frames)]);
          std::vector<int> window;
          runForked<int>(
              [&](std::vector<int>& result) {
                measureMove(run, plan, clean, move);
                result = {move.window.earliest, move.window.latest};
              },
              window);
          found.push_back(window.size() == 2 ? window[0] : 0);
          found.push_back(window.size() == 2 ? window[1] : -1);
        }
      },
      edges);
  if (edges.size() != 2 * moves.size()) {
    error = "a copy of the game failed";
    return false;
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    moves[i].window.earliest = edges[2 * i];
    moves[i].window.latest = edges[2 * i + 1];
    windows.moves.push_back(moves[i].window);
  }
  return true;
}

std::string describeWindows(const tWindows& windows) {
  std::ostringstream out;
  out << "  clean run: " << windows.frames << " frames (" << std::lround(windows.frames / FRAMES_PER_SECOND) << " s)\n";
  const auto name = [](const tWindow& move) { return move.jump ? "jump" : "wait"; };
  const auto size = [](const tWindow& move) {
    return std::to_string(move.size()) + (move.open() ? " frames or more" : " frames");
  };
  for (const tWindow& move : windows.moves)
    out << "  " << name(move) << " at column " << move.column << " (frame " << move.frame << ", line " << move.line
        << "): " << size(move) << " (" << move.earliest << "..+" << move.latest << ")\n";
  if (const tWindow* tightest = windows.tightest())
    out << "  tightest: " << size(*tightest) << ", " << name(*tightest) << " at column " << tightest->column << ", "
        << static_cast<int>(std::lround(100 * windows.share(*tightest))) << " % of the run\n";
  else
    out << "  tightest: none, no jump and no wait\n";
  return out.str();
}

}  // namespace replay
