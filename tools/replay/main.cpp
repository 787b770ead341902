// replay: plays recorded runs through levels with the real game, headless and in virtual time.
//
//   replay GAMEDIR play SCRIPT... [--shots DIR] [--every N]
//       replays each script, each in a fresh copy of the game, so that it plays as it would alone;
//       prints whether the goal was reached, the frames and the score;
//       status 1 when one does not reach its goal. --shots saves a BMP every N frames (default 100).
//       --hud also measures the picture behind the HUD line every tenth frame: status 1 when
//       more than a tenth of it falls under 3:1 against the line's colour, or a walker stands
//       behind it. Each such frame is listed with the cells that hold its dim pixels; with
//       --shots it is saved without the line as NAME-hud-FRAME.bmp.
//   replay GAMEDIR watch SCRIPT... [--shots DIR] [--every N]
//       the same, in a window (under X) at the game's real pace, to look at a run as a player.
//   replay GAMEDIR record LEVEL SCRIPT [--goal-exit PATH]
//       opens a window (under X) and records the arrow keys, Ctrl and Space while you play.
//   replay GAMEDIR search LEVEL SCRIPT [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut FRAMES]]
//       looks for inputs that reach the goal and writes them as a script; --from keeps the
//       keys of an earlier script (its first FRAMES frames) and searches on from there.
//   replay GAMEDIR drive LEVEL PLAN SCRIPT [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut FRAMES]]
//       (record, search and drive also take --start N: the level is entered at its start N, as
//       a pipe into a room of the same file does; an exit goal counts a pipe back into that file)
//       plays a plan of moves tied to the hero's place and writes the keys it held as a script;
//       a plan is lines of: hold KEYS | wait N | press KEYS N (with the held keys) |
//       until x|y >=|<= N | land (until he stands) | show (prints where he is) |
//       await N [SETTLE] (waits for the first moment from which the next N lines get him through
//       alive, and SETTLE frames more). Prints where the run ended.
//   replay GAMEDIR map LEVEL PNG [--scale N]
//       draws the whole level (the rows and columns in use) into one picture at 1/N of its size
//       (default 4): tiles, blocks, coins and objects where they begin, starts (S0..S4), pipe
//       exits (E0..E4), the castle, hidden boxes and the reach of fire circles marked.
//   replay GAMEDIR demo FRAMES --shots DIR [--every N] [--seed N]
//       runs the menu's demo scene for FRAMES frames and saves screenshots; the seed decides,
//       among other things, which way a power-up leaves its box.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "level/level.h"
#include "player/player.h"
#include "hudwatch.h"
#include "levelmap.h"
#include "replayscript.h"
#include "search.h"
#include "session.h"
#include "shell/gamestate.h"

namespace fs = std::filesystem;

namespace {

FILE* report = nullptr;

void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), report);
  std::fflush(report);
}

constexpr int DEFAULT_SHOT_INTERVAL = 100;
constexpr int DEFAULT_MAP_SCALE = 4;
constexpr const char* MENU_LEVEL = "data/levels/menulevel";

struct Options {
  std::vector<std::string> arguments;
  std::string shotsDir;
  int every = DEFAULT_SHOT_INTERVAL;
  std::string goalExit;
  unsigned seed = 1;
  int start = 0;           // the start the level is entered by (a room behind a pipe)
  std::string fromScript;  // search: go on from this script's keys
  int cut = 0;             // search: only its first frames
  bool inWindow = false;   // the game shows in a window instead of running headless
  bool hud = false;        // play: the HUD line is checked over the run
  int scale = DEFAULT_MAP_SCALE;
};

bool readOptions(int argc, char** argv, int first, Options& options) {
  for (int i = first; i < argc; ++i) {
    std::string word = argv[i];
    bool hasValue = i + 1 < argc;
    if (word == "--shots" && hasValue)
      options.shotsDir = argv[++i];
    else if (word == "--every" && hasValue)
      options.every = std::max(1, std::atoi(argv[++i]));
    else if (word == "--goal-exit" && hasValue)
      options.goalExit = argv[++i];
    else if (word == "--from" && hasValue)
      options.fromScript = fs::absolute(argv[++i]).string();
    else if (word == "--cut" && hasValue)
      options.cut = std::atoi(argv[++i]);
    else if (word == "--scale" && hasValue)
      options.scale = std::max(1, std::atoi(argv[++i]));
    else if (word == "--start" && hasValue)
      options.start = std::clamp(std::atoi(argv[++i]), 0, 4);
    else if (word == "--seed" && hasValue)
      options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (word == "--hud")
      options.hud = true;
    else if (word.rfind("--", 0) == 0)
      return false;
    else
      options.arguments.push_back(word);
  }
  return true;
}

bool readText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

void saveShot(const Options& options, const std::string& name, int frame) {
  if (options.shotsDir.empty() || frame % options.every != 0) return;
  char file[64];
  std::snprintf(file, sizeof file, "%s-%05d.bmp", name.c_str(), frame);
  replay::saveScreen((fs::path(options.shotsDir) / file).string());
}

std::string describe(const replay::Script& script, const replay::Outcome& outcome) {
  std::ostringstream out;
  const char* goal = script.goalIsCastle ? "the castle" : "the exit pipe";
  if (outcome.reached)
    out << "reached " << goal << " in " << outcome.frames << " frames, score " << outcome.score;
  else if (outcome.died)
    out << "died at frame " << outcome.frames;
  else
    out << "did not reach " << goal << " in " << outcome.frames << " frames";
  if (!outcome.reached) out << " (hero at x " << int(outcome.heroX) << ", y " << int(outcome.heroY) << ")";
  return out.str();
}

bool playScript(const Options& options, const std::string& path) {
  std::string text, error;
  replay::Script script;
  if (!readText(path, text) || !replay::parseScript(text, script, error)) {
    say(path + ": cannot read the script " + error);
    return false;
  }
  std::string name = fs::path(path).stem().string();
  replay::cRun run(script);
  if (options.hud) replay::watchHud(options.shotsDir, name);
  for (int frame = 0; frame < script.frameCount() && !run.outcome().over; ++frame) {
    run.step(script.keysAt(frame));
    saveShot(options, name, frame + 1);
  }
  say(path + ": " + describe(script, run.outcome()));
  if (!options.hud) return run.outcome().reached;
  const replay::tHudReport hud = replay::stopWatchingHud();
  say(path + ": " + replay::describeHud(hud));
  return run.outcome().reached && hud.passed();
}

// Plays a script in a forked copy of the game as it stands after start-up: the virtual clock,
// which cannons and other timers read, and whatever else a level leaves behind would otherwise
// carry from one script into the next, and a run would differ from the same run played alone.
bool playScriptAlone(const Options& options, const std::string& path) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) _exit(playScript(options, path) ? 0 : 1);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

int playScripts(const Options& options) {
  int failures = 0;
  for (const std::string& path : options.arguments) {
    // A window's connection cannot be shared with a child: watched runs are played one after another.
    bool reached = options.inWindow ? playScript(options, path) : playScriptAlone(options, path);
    if (!reached) ++failures;
  }
  return failures == 0 ? 0 : 1;
}

replay::Script scriptFor(const Options& options, const std::string& level) {
  replay::Script script;
  script.level = level;
  script.seed = options.seed;
  script.start = options.start;
  if (!options.goalExit.empty()) {
    script.goalIsCastle = false;
    script.goalPath = options.goalExit;
  }
  return script;
}

bool writeText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  return static_cast<bool>(out << text);
}

int recordScript(const Options& options) {
  replay::Script script = scriptFor(options, options.arguments[0]);
  replay::cRun run(script);
  // A player closing the window ends the program inside the frame: the file is kept current.
  while (!run.outcome().over) {
    script.append(run.stepFromKeyboard());
    if (script.frameCount() % 70 == 0) writeText(options.arguments[1], replay::writeScript(script));
  }
  writeText(options.arguments[1], replay::writeScript(script));
  say(options.arguments[1] + ": " + describe(script, run.outcome()));
  return run.outcome().reached ? 0 : 1;
}

int searchScript(const Options& options) {
  replay::Script script = scriptFor(options, options.arguments[0]);
  int prefixFrames = 0;
  if (!options.fromScript.empty()) {
    std::string text, error;
    replay::Script prefix;
    if (!readText(options.fromScript, text) || !replay::parseScript(text, prefix, error)) {
      say(options.fromScript + ": cannot read the script " + error);
      return 1;
    }
    script.steps = prefix.steps;
    prefixFrames = options.cut > 0 ? std::min(options.cut, prefix.frameCount()) : prefix.frameCount();
  }
  // The script so far is written now and then, so a long search can be cut short and resumed.
  static std::string scriptPath;
  scriptPath = options.arguments[1];
  bool found = replay::searchInputs(script, prefixFrames, [](const replay::Script& sofar, const replay::Outcome& outcome) {
    if (sofar.steps.empty() || sofar.frameCount() % 240 != 0) return;
    writeText(scriptPath, replay::writeScript(sofar));
    say("  frame " + std::to_string(sofar.frameCount()) + ": hero at x " + std::to_string(int(outcome.heroX)) +
        ", y " + std::to_string(int(outcome.heroY)));
  });
  writeText(options.arguments[1], replay::writeScript(script));
  say(options.arguments[1] + ": " + (found ? "found" : "no way found") + ", " + std::to_string(script.frameCount()) +
      " frames");
  return found ? 0 : 1;
}

// The menu's own frame over the demo scene, as the game shows it before the first game.
int runDemo(const Options& options) {
  int frames = std::atoi(options.arguments[0].c_str());
  initMenu();
  std::srand(options.seed);
  GameState.gameStarted = false;
  GameState.gameInProgress = false;
  GameState.level->create(MENU_LEVEL, 0);
  for (int frame = 1; frame <= frames; ++frame) {
    menuFrame();
    saveShot(options, "demo", frame);
    if (frame % options.every == 0)
      say("  frame " + std::to_string(GameState.demoFrame) + ": hero at x " + std::to_string(int(GameState.hero->x)) +
          ", y " + std::to_string(int(GameState.hero->y)) + ", power " + std::to_string(GameState.hero->power));
  }
  say("demo: " + std::to_string(frames) + " frames, hero at x " + std::to_string(int(GameState.hero->x)) + ", y " +
      std::to_string(int(GameState.hero->y)) + ", power " + std::to_string(GameState.hero->power) + ", score " +
      std::to_string(GameState.score));
  return 0;
}

constexpr int PLAN_STEP_LIMIT = 3000;  // frames one "until" or "land" may take

// Where the hero was before the last frame of a drive: a death puts him back at the start.
struct tLastPlace {
  int x = 0, y = 0;
} lastPlace;

// One plan line played on the run; false with a reason when the line is not understood or its
// condition never comes true.
bool drivePlanLine(replay::cRun& run, replay::Script& script, unsigned& held, const std::string& line,
                   std::string& error) {
  std::istringstream words(line);
  std::string verb;
  if (!(words >> verb) || verb[0] == '#') return true;
  const auto play = [&](unsigned keys) {
    lastPlace = {int(run.outcome().heroX), int(run.outcome().heroY)};
    run.step(keys);
    script.append(keys);
  };
  std::string keys, axis, relation;
  int count = 0;
  unsigned extra = 0;
  if (verb == "show") {
    say("  frame " + std::to_string(run.outcome().frames) + ": hero at x " + std::to_string(int(run.outcome().heroX)) +
        ", y " + std::to_string(int(run.outcome().heroY)) + (run.outcome().standing ? ", standing" : ""));
    return true;
  }
  if (verb == "hold" && words >> keys && replay::parseKeys(keys, held)) return true;
  if (verb == "wait" && words >> count) {
    for (int i = 0; i < count && !run.outcome().over; ++i) play(held);
    return true;
  }
  if (verb == "press" && words >> keys >> count && replay::parseKeys(keys, extra)) {
    for (int i = 0; i < count && !run.outcome().over; ++i) play(held | extra);
    return true;
  }
  if (verb == "land") {
    for (int i = 0; i < PLAN_STEP_LIMIT && !run.outcome().over; ++i) {
      play(held);
      if (run.outcome().standing) return true;
    }
    error = "he never lands";
    return run.outcome().over;
  }
  if (verb == "until" && words >> axis >> relation >> count && (axis == "x" || axis == "y") &&
      (relation == ">=" || relation == "<=")) {
    const auto there = [&] {
      const float at = axis == "x" ? run.outcome().heroX : run.outcome().heroY;
      return relation == ">=" ? at >= static_cast<float>(count) : at <= static_cast<float>(count);
    };
    for (int i = 0; i < PLAN_STEP_LIMIT && !run.outcome().over && !there(); ++i) play(held);
    if (!there() && !run.outcome().over) error = "never got there";
    return there() || run.outcome().over;
  }
  error = "not understood";
  return false;
}

constexpr int AWAIT_LIMIT = 400;  // frames an "await" may wait

bool isAwaitLine(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  return words >> verb && verb == "await";
}

// Whether the plan lines after a wait of `frames` (with the held keys) are played through and
// the hero then lives `settle` frames more; tried in a forked copy, so the run stays as it is.
bool survivesAfterWaiting(const replay::cRun& run, const replay::Script& script, unsigned held,
                          const std::vector<std::string>& lines, int frames, int settle) {
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    if (!std::freopen("/dev/null", "w", stdout)) _exit(1);
    replay::cRun trial = run;
    replay::Script keys = script;
    for (int i = 0; i < frames && !trial.outcome().over; ++i) trial.step(held);
    for (const std::string& line : lines) {
      std::string error;
      if (!trial.outcome().over && !drivePlanLine(trial, keys, held, line, error)) _exit(1);
    }
    for (int i = 0; i < settle && !trial.outcome().over; ++i) trial.step(held);
    _exit(trial.outcome().died ? 1 : 0);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// "await N [SETTLE]": waits, with the held keys, for the first moment from which the next N plan
// lines get the hero through alive and keep him alive SETTLE frames (default 0) more: a hop
// past a fire circle, whose turn differs from one load of the level to the next.
bool awaitSafeMoment(replay::cRun& run, replay::Script& script, unsigned held, const std::vector<std::string>& lines,
                     size_t index, std::string& error) {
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
  const std::vector<std::string> next(lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last));
  for (int frames = 0; frames <= AWAIT_LIMIT; ++frames) {
    if (!survivesAfterWaiting(run, script, held, next, frames, settle)) continue;
    for (int i = 0; i < frames && !run.outcome().over; ++i) {
      run.step(held);
      script.append(held);
    }
    return true;
  }
  error = "no safe moment";
  return false;
}

int drivePlan(const Options& options) {
  std::string plan;
  if (!readText(options.arguments[1], plan)) {
    say(options.arguments[1] + ": cannot read the plan");
    return 1;
  }
  replay::Script script = scriptFor(options, options.arguments[0]);
  replay::Script prefix;
  if (!options.fromScript.empty()) {
    std::string text, error;
    if (!readText(options.fromScript, text) || !replay::parseScript(text, prefix, error)) {
      say(options.fromScript + ": cannot read the script " + error);
      return 1;
    }
  }
  replay::cRun run(script);
  // The plan goes on from an earlier script's keys (its first --cut frames).
  const int prefixFrames = options.cut > 0 ? std::min(options.cut, prefix.frameCount()) : prefix.frameCount();
  for (int frame = 0; frame < prefixFrames && !run.outcome().over; ++frame) {
    run.step(prefix.keysAt(frame));
    script.append(prefix.keysAt(frame));
  }
  unsigned held = 0;
  std::vector<std::string> lines;
  std::istringstream text(plan);
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  for (size_t index = 0; index < lines.size() && !run.outcome().over; ++index) {
    const std::string& line = lines[index];
    const int number = static_cast<int>(index) + 1;
    std::string error;
    const bool played = isAwaitLine(line) ? awaitSafeMoment(run, script, held, lines, index, error)
                                          : drivePlanLine(run, script, held, line, error);
    if (!played) {
      say(options.arguments[1] + ":" + std::to_string(number) + ": " + error + " (hero at x " +
          std::to_string(int(run.outcome().heroX)) + ", y " + std::to_string(int(run.outcome().heroY)) + ", frame " +
          std::to_string(run.outcome().frames) + ")");
      break;
    }
  }
  writeText(options.arguments[2], replay::writeScript(script));
  say(options.arguments[2] + ": " + describe(script, run.outcome()) +
      (run.outcome().died ? " (last seen at x " + std::to_string(lastPlace.x) + ", y " + std::to_string(lastPlace.y) + ")"
                          : ""));
  return run.outcome().reached ? 0 : 1;
}

int drawMap(const Options& options) {
  const std::string& path = options.arguments[0];
  if (!fs::is_regular_file(path)) {
    say(path + ": no such level (a path such as data/levels/1/main)");
    return 1;
  }
  replay::Script script = scriptFor(options, path);
  replay::cRun run(script);  // loads the level with a hero at start 0, as a play would
  levelmap::tArea area;
  SDL_Surface* map = levelmap::renderMap(options.scale, &area);
  const bool saved = levelmap::savePng(map, options.arguments[1]);
  if (map) SDL_FreeSurface(map);
  if (!saved) {
    say(options.arguments[1] + ": cannot write the map");
    return 1;
  }
  say(options.arguments[1] + ": columns " + std::to_string(area.firstColumn) + " to " + std::to_string(area.lastColumn) +
      ", rows " + std::to_string(area.firstRow) + " to " + std::to_string(area.lastRow) + ", 1/" +
      std::to_string(options.scale) + " scale");
  return 0;
}

int usage() {
  std::cerr << "usage: replay GAMEDIR play SCRIPT... [--shots DIR] [--every N] [--hud]\n"
               "       replay GAMEDIR watch SCRIPT... [--shots DIR] [--every N]\n"
               "       replay GAMEDIR record LEVEL SCRIPT [--goal-exit PATH]\n"
               "       replay GAMEDIR search LEVEL SCRIPT [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut N]]\n"
               "       replay GAMEDIR drive LEVEL PLAN SCRIPT [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut N]]\n"
               "       (record, search and drive: [--start N] enters the level at its start N)\n"
               "       replay GAMEDIR map LEVEL PNG [--scale N]\n"
               "       replay GAMEDIR demo FRAMES --shots DIR [--every N] [--seed N]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  std::string gameDir = argv[1], mode = argv[2];
  Options options;
  if (!readOptions(argc, argv, 3, options)) return usage();
  if (!options.shotsDir.empty()) {
    options.shotsDir = fs::absolute(options.shotsDir).string();
    fs::create_directories(options.shotsDir);
  }
  // The game runs in a folder of its own: file arguments are made absolute first.
  const bool playing = mode == "play" || mode == "watch";
  const bool windowed = mode == "watch" || mode == "record";
  if (playing)
    for (std::string& argument : options.arguments) argument = fs::absolute(argument).string();
  if ((mode == "record" || mode == "search" || mode == "map") && options.arguments.size() == 2)
    options.arguments[1] = fs::absolute(options.arguments[1]).string();
  if (mode == "drive" && options.arguments.size() == 3)
    for (size_t i = 1; i < 3; ++i) options.arguments[i] = fs::absolute(options.arguments[i]).string();
  bool known = (playing && !options.arguments.empty()) || (mode == "drive" && options.arguments.size() == 3) ||
               ((mode == "record" || mode == "search" || mode == "map") && options.arguments.size() == 2) ||
               (mode == "demo" && options.arguments.size() == 1);
  if (!known) return usage();
  // The game logs every picture it loads: that goes to /dev/null, the results to the real output.
  report = fdopen(dup(fileno(stdout)), "w");
  if (!report || !std::freopen("/dev/null", "w", stdout)) return 1;
  std::string error;
  options.inWindow = windowed;
  if (!replay::startGame(gameDir, !windowed, error)) {
    std::cerr << "replay: " << error << "\n";
    return 1;
  }
  int status = playing            ? playScripts(options)
               : mode == "record" ? recordScript(options)
               : mode == "search" ? searchScript(options)
               : mode == "map"    ? drawMap(options)
               : mode == "drive"  ? drivePlan(options)
                                  : runDemo(options);
  replay::stopGame();
  std::fclose(report);
  return status;
}
