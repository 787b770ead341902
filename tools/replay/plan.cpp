#include "plan.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace replay {
namespace {

constexpr int PLAN_STEP_LIMIT = 3000;  // frames one "until" or "land" may take
constexpr int AWAIT_LIMIT = 400;       // frames an "await" may wait

bool isHeaderVerb(const std::string& verb) {
  return verb == "level" || verb == "start" || verb == "goal" || verb == "seed";
}

}  // namespace

std::string planVerb(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  if (!(words >> verb) || verb[0] == '#') return "";
  return verb;
}

bool parsePlan(const std::string& text, Plan& plan, std::string& error) {
  plan = Plan();
  std::istringstream in(text);
  std::string header;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    plan.lines.push_back(line);
    // Header lines keep their place, so that the script reader's line numbers match the plan's.
    header += (isHeaderVerb(planVerb(line)) ? line : std::string()) + "\n";
    if (planVerb(line) == "level") plan.complete = true;
  }
  if (!plan.complete) return true;
  return parseScript(header, plan.header, error);
}

cPlanDriver::cPlanDriver(cRun& driven, Script& played, const std::vector<std::string>& planLines)
    : run(driven), keys(played), lines(planLines) {}

void cPlanDriver::play(unsigned pressed) {
  lastX = int(run.outcome().heroX);
  lastY = int(run.outcome().heroY);
  run.step(pressed);
  keys.append(pressed);
  if (afterFrame) afterFrame();
}

void cPlanDriver::wait(int frames) {
  for (int i = 0; i < frames && !run.outcome().over; ++i) play(held);
}

bool cPlanDriver::drive(size_t from, size_t to) {
  for (size_t index = from; index < to && index < lines.size() && !run.outcome().over; ++index) {
    if (beforeLine && !beforeLine(index)) return false;
    const bool played = planVerb(lines[index]) == "await" ? awaitSafeMoment(index) : playLine(index);
    if (!played) {
      failedLine = index;
      return false;
    }
  }
  return true;
}

// One plan line played on the run; false with a reason when the line is not understood or its
// condition never comes true.
bool cPlanDriver::playLine(size_t index) {
  const std::string& line = lines[index];
  std::istringstream words(line);
  const std::string verb = planVerb(line);
  if (verb.empty() || isHeaderVerb(verb)) return true;
  words >> std::ws;
  std::string skipped, keyText, axis, relation;
  words >> skipped;
  int count = 0;
  unsigned extra = 0;
  const Outcome& now = run.outcome();
  if (verb == "show") {
    if (tell)
      tell("  frame " + std::to_string(now.frames) + ": hero at x " + std::to_string(int(now.heroX)) + ", y " +
           std::to_string(int(now.heroY)) + (now.standing ? ", standing" : ""));
    return true;
  }
  if (verb == "hold" && words >> keyText && parseKeys(keyText, held)) return true;
  if (verb == "wait" && words >> count) {
    for (int i = 0; i < count && !now.over && !tooLate(); ++i) play(held);
    if (tooLate()) error = "too late";
    return !tooLate();
  }
  if (verb == "press" && words >> keyText >> count && parseKeys(keyText, extra)) {
    for (int i = 0; i < count && !now.over && !tooLate(); ++i) play(held | extra);
    if (tooLate()) error = "too late";
    return !tooLate();
  }
  if (verb == "land") {
    for (int i = 0; i < PLAN_STEP_LIMIT && !now.over && !tooLate(); ++i) {
      play(held);
      if (now.standing) return true;
    }
    error = "he never lands";
    return now.over;
  }
  if (verb == "until" && words >> axis >> relation >> count && (axis == "x" || axis == "y") &&
      (relation == ">=" || relation == "<=")) {
    const auto there = [&] {
      const float at = axis == "x" ? now.heroX : now.heroY;
      return relation == ">=" ? at >= static_cast<float>(count) : at <= static_cast<float>(count);
    };
    for (int i = 0; i < PLAN_STEP_LIMIT && !now.over && !there() && !tooLate(); ++i) play(held);
    if (!there() && !now.over) error = "never got there";
    return there() || now.over;
  }
  error = "not understood";
  return false;
}

// Whether lines [first, last) after a wait of `frames` (with the held keys) are played through
// and the hero then lives `settle` frames more; tried in a forked copy, so the run stays as it is.
bool cPlanDriver::survivesAfterWaiting(size_t first, size_t last, int frames, int settle) const {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    cRun trial = run;
    Script trialKeys = keys;
    cPlanDriver driver(trial, trialKeys, lines);
    driver.held = held;
    driver.frameCeiling = frameCeiling;
    driver.wait(frames);
    if (!driver.drive(first, last)) _exit(1);
    driver.wait(settle);
    _exit(trial.outcome().died ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "await N [SETTLE]": waits, with the held keys, for the first moment from which the next N plan
// lines get the hero through alive and keep him alive SETTLE frames (default 0) more: a hop
// past a fire circle, whose turn differs from one load of the level to the next.
bool cPlanDriver::awaitSafeMoment(size_t index) {
  std::istringstream words(lines[index]);
  std::string verb;
  int count = 0, settle = 0;
  if (!(words >> verb >> count) || count < 1) {
    error = "not understood";
    return false;
  }
  words >> settle;
  const size_t first = index + 1;
  const size_t last = std::min(lines.size(), first + static_cast<size_t>(count));
  for (int frames = 0; frames <= AWAIT_LIMIT; ++frames) {
    if (!survivesAfterWaiting(first, last, frames, settle)) continue;
    wait(frames);
    return true;
  }
  error = "no safe moment";
  return false;
}

}  // namespace replay
