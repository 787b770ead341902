#include "derive.h"

#include <cmath>
#include <string>
#include <vector>

#include "forked.h"
#include "plan.h"
#include "session.h"

namespace replay {
namespace {

constexpr int AWAIT_COVER_FRAMES = 140;  // an await checks at least this much of the way on
constexpr float MOVING = 1.0f;            // pixels a frame that make a place a clear mark

// A line of the plan being written, with the frames of the recording it stands for.
struct tLine {
  std::string text;
  int from = 0, to = 0;      // frames [from, to)
  unsigned held = 0;         // the held keys while it plays
  bool standingWait = false;  // he stands still through it
};

struct tMark {
  float at;
  bool rising;  // the mark is passed going up (x >=, y >=)
};

// Whether "until AXIS >= or <= mark" played from frame `from` stops exactly at frame `to`:
// the condition is tested before every frame, so it must fail at from..to-1 and hold at to.
bool stopsExactly(const std::vector<Outcome>& states, int from, int to, bool onX, bool rising, int mark) {
  const auto value = [&](int frame) { return onX ? states[frame].heroX : states[frame].heroY; };
  const auto there = [&](int frame) {
    return rising ? value(frame) >= static_cast<float>(mark) : value(frame) <= static_cast<float>(mark);
  };
  if (!there(to)) return false;
  for (int frame = from; frame < to; ++frame)
    if (there(frame)) return false;
  return true;
}

// A line that plays the held keys from frame `from` and stops exactly at frame `to`, tied to his
// place where that is possible: landing, then the x he reaches, then the y.
std::string exactAnchor(const std::vector<Outcome>& states, int from, int to) {
  if (to - from >= 2 && states[to].standing && !states[to - 1].standing) {
    bool airborne = true;
    for (int frame = from + 1; frame < to; ++frame) airborne = airborne && !states[frame].standing;
    if (airborne) return "land";
  }
  for (const bool onX : {true, false}) {
    const float end = onX ? states[to].heroX : states[to].heroY;
    const float before = onX ? states[to - 1].heroX : states[to - 1].heroY;
    if (std::fabs(end - before) < MOVING) continue;
    const bool rising = end > before;
    const int mark = static_cast<int>(rising ? std::floor(end) : std::ceil(end));
    if (stopsExactly(states, from, to, onX, rising, mark))
      return std::string("until ") + (onX ? "x" : "y") + (rising ? " >= " : " <= ") + std::to_string(mark);
  }
  return "";
}

bool standsStill(const std::vector<Outcome>& states, int from, int to) {
  for (int frame = from; frame <= to; ++frame)
    if (!states[frame].standing) return false;
  return std::fabs(states[to].heroX - states[from].heroX) < MOVING;
}

// The first frame after `from` at which he stands, when he is in the air right after it; -1 else.
int landingAfter(const std::vector<Outcome>& states, int from, int to) {
  if (from + 1 > to || states[from + 1].standing) return -1;
  for (int frame = from + 2; frame <= to; ++frame)
    if (states[frame].standing) return frame;
  return -1;
}

// Lines that play the held keys over frames [from, to): a landing first when he is in the air,
// so that what follows waits for him to be down; then one anchor, or a landing followed by
// what comes after it, or a count of frames.
void anchorLines(const std::vector<Outcome>& states, int from, int to, unsigned held, bool last,
                 std::vector<tLine>& lines) {
  const int landing = last ? -1 : landingAfter(states, from, to);
  if (landing > 0) {
    lines.push_back({"land", from, landing, held, false});
    if (landing < to) anchorLines(states, landing, to, held, last, lines);
    return;
  }
  // The run ends inside the last stretch, at the goal: only a count of frames gets there.
  const std::string anchor = last ? "" : exactAnchor(states, from, to);
  if (!anchor.empty()) {
    lines.push_back({anchor, from, to, held, false});
    return;
  }
  for (int frame = from + 2; frame < to && !last; ++frame) {
    if (!states[frame].standing || states[frame - 1].standing) continue;
    if (exactAnchor(states, from, frame) != "land") break;
    lines.push_back({"land", from, frame, held, false});
    anchorLines(states, frame, to, held, last, lines);
    return;
  }
  const bool still = (held & (KEY_LEFT | KEY_RIGHT)) == 0 && standsStill(states, from, to);
  lines.push_back({"wait " + std::to_string(to - from), from, to, held, still});
}

std::vector<tLine> planLines(const Script& recording, const std::vector<Outcome>& states) {
  std::vector<tLine> lines;
  const int played = static_cast<int>(states.size()) - 1;
  unsigned held = 0;
  int frame = 0;
  for (const Step& step : recording.steps) {
    const int end = std::min(played, frame + step.frames);
    if (end <= frame) break;
    const bool last = end == played;
    const unsigned base = step.keys & ~unsigned(KEY_JUMP);
    if (base != held) {
      lines.push_back({"hold " + keysText(base), frame, frame, base, false});
      held = base;
    }
    if (step.keys & KEY_JUMP)
      lines.push_back({"press J " + std::to_string(end - frame), frame, end, held, false});
    else
      anchorLines(states, frame, end, held, last, lines);
    frame = end;
  }
  return lines;
}

std::vector<std::string> texts(const std::vector<tLine>& lines) {
  std::vector<std::string> result;
  for (const tLine& line : lines) result.push_back(line.text);
  return result;
}

// The await for a wait standing still: it checks the lines after it that cover the next
// stretch of the run, up to the next such wait.
std::string awaitLine(const std::vector<tLine>& lines, size_t index) {
  size_t count = 0;
  for (size_t next = index + 1; next < lines.size() && !lines[next].standingWait; ++next) {
    ++count;
    if (lines[next].to - lines[index].to >= AWAIT_COVER_FRAMES) break;
  }
  return "await " + std::to_string(std::max<size_t>(count, 1));
}

// For each wait standing still, the frames its await would wait from the same moment (-1 when
// it finds none). All in one forked copy that plays the recording once.
std::vector<int> awaitedFrames(const Script& recording, const std::vector<tLine>& lines) {
  std::vector<int> waited;
  runForked<int>(
      [&](std::vector<int>& found) {
        cRun run(recording);
        for (size_t index = 0; index < lines.size(); ++index) {
          const tLine& line = lines[index];
          while (run.outcome().frames < line.from && !run.outcome().over)
            run.step(recording.keysAt(run.outcome().frames));
          if (!line.standingWait) {
            found.push_back(-1);
            continue;
          }
          std::vector<int> one;
          runForked<int>(
              [&](std::vector<int>& result) {
                std::vector<std::string> trial = texts(lines);
                trial[index] = awaitLine(lines, index);
                Script keys;
                cPlanDriver driver(run, keys, trial);
                driver.held = line.held;
                const int before = run.outcome().frames;
                result.push_back(driver.drive(index, index + 1) ? run.outcome().frames - before : -1);
              },
              one);
          found.push_back(one.empty() ? -1 : one[0]);
        }
      },
      waited);
  return waited;
}

}  // namespace

bool derivePlan(const Script& recording, std::string& plan, std::string& error) {
  std::vector<Outcome> states;
  runForked<Outcome>(
      [&](std::vector<Outcome>& found) {
        cRun run(recording);
        found.push_back(run.outcome());
        for (int frame = 0; frame < recording.frameCount() && !run.outcome().over; ++frame) {
          run.step(recording.keysAt(frame));
          found.push_back(run.outcome());
        }
      },
      states);
  if (states.empty() || !states.back().reached) {
    error = "the recording does not reach its goal";
    return false;
  }
  std::vector<tLine> lines = planLines(recording, states);
  const std::vector<int> waited = awaitedFrames(recording, lines);
  for (size_t index = 0; index < lines.size() && index < waited.size(); ++index)
    if (lines[index].standingWait && waited[index] == lines[index].to - lines[index].from)
      lines[index].text = awaitLine(lines, index);
  Script header = recording;
  header.steps.clear();
  plan = writeScript(header);
  for (const tLine& line : lines) plan += line.text + "\n";
  return true;
}

}  // namespace replay
