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
//   replay GAMEDIR drive [LEVEL] PLAN [SCRIPT] [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut FRAMES]]
//       (record, search and drive also take --start N: the level is entered at its start N, as
//       a pipe into a room of the same file does; an exit goal counts a pipe back into that file)
//       plays a plan of moves tied to the hero's place (see plan.h) and writes the keys it held
//       as a script; a plan that names its level, start, goal and seed needs no LEVEL and no
//       options. Prints where the run ended; status 1 when it does not reach its goal, or with
//       --same-as RECORDING when its keys differ from that recording's.
//   replay GAMEDIR derive SCRIPT PLAN
//       writes the plan behind a recording (see derive.h) and drives it again to check it.
//   replay GAMEDIR windows PLAN... [--floor N]
//       the take-off windows of each plan's clean run (see windows.h): every jump's and every
//       wait's window with its column, then the tightest and how far into the run it lies;
//       status 1 when a plan does not reach its goal, or with --floor when its tightest window
//       is under N frames or lies in the first half of the run.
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
#include "derive.h"
#include "windows.h"
#include "forked.h"
#include "hudwatch.h"
#include "levelmap.h"
#include "plan.h"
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
  std::string sameAs;      // drive: the recording whose keys the drive must hold
  int cut = 0;             // search: only its first frames
  bool inWindow = false;   // the game shows in a window instead of running headless
  bool hud = false;        // play: the HUD line is checked over the run
  int scale = DEFAULT_MAP_SCALE;
  int floor = 0;  // windows: the narrowest window a plan may have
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
    else if (word == "--same-as" && hasValue)
      options.sameAs = fs::absolute(argv[++i]).string();
    else if (word == "--cut" && hasValue)
      options.cut = std::atoi(argv[++i]);
    else if (word == "--scale" && hasValue)
      options.scale = std::max(1, std::atoi(argv[++i]));
    else if (word == "--start" && hasValue)
      options.start = std::clamp(std::atoi(argv[++i]), 0, 4);
    else if (word == "--seed" && hasValue)
      options.seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    else if (word == "--floor" && hasValue)
      options.floor = std::max(0, std::atoi(argv[++i]));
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

// Reads a plan; a plan without a level line takes level, start, goal and seed from the command.
bool readPlan(const std::string& path, const Options& options, const std::string& level, replay::Plan& plan) {
  std::string text, error;
  if (!readText(path, text)) {
    say(path + ": cannot read the plan");
    return false;
  }
  if (!replay::parsePlan(text, plan, error)) {
    say(path + ": " + error);
    return false;
  }
  if (!level.empty()) {
    plan.header = scriptFor(options, level);
  } else if (!plan.complete) {
    say(path + ": the plan names no level");
    return false;
  }
  return true;
}

// The first frame (from 0) at which two runs hold different keys, or -1 when they are the same.
int firstDifference(const replay::Script& a, const replay::Script& b) {
  const int frames = std::max(a.frameCount(), b.frameCount());
  for (int frame = 0; frame < frames; ++frame)
    if (a.keysAt(frame) != b.keysAt(frame)) return frame;
  return -1;
}

// A recording is driven from its plan, never changed by hand: a drive holds its keys exactly.
bool holdsTheRecordedKeys(const replay::Script& driven, const std::string& path) {
  std::string text, error;
  replay::Script recorded;
  if (!readText(path, text) || !replay::parseScript(text, recorded, error)) {
    say(path + ": cannot read the script " + error);
    return false;
  }
  const int difference = firstDifference(driven, recorded);
  if (difference < 0) return true;
  say(path + ": the plan holds other keys from frame " + std::to_string(difference) +
      " on; drive the recording again from its plan (levels/redrive.sh)");
  return false;
}

// drive [LEVEL] PLAN [SCRIPT]: plays the plan and writes the keys it held as a script.
int drivePlan(const Options& options) {
  const bool levelGiven = options.arguments.size() == 3;
  const std::string& planPath = options.arguments[levelGiven ? 1 : 0];
  const std::string scriptPath = levelGiven ? options.arguments[2] : options.arguments.size() == 2 ? options.arguments[1] : "";
  replay::Plan plan;
  if (!readPlan(planPath, options, levelGiven ? options.arguments[0] : "", plan)) return 1;
  replay::Script script = plan.header;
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
  replay::cPlanDriver driver(run, script, plan.lines);
  driver.tell = say;
  if (!driver.drive())
    say(planPath + ":" + std::to_string(driver.failedLine + 1) + ": " + driver.error + " (hero at x " +
        std::to_string(int(run.outcome().heroX)) + ", y " + std::to_string(int(run.outcome().heroY)) + ", frame " +
        std::to_string(run.outcome().frames) + ")");
  if (!scriptPath.empty()) writeText(scriptPath, replay::writeScript(script));
  say((scriptPath.empty() ? planPath : scriptPath) + ": " + describe(script, run.outcome()) +
      (run.outcome().died ? " (last seen at x " + std::to_string(driver.lastX) + ", y " + std::to_string(driver.lastY) + ")"
                          : ""));
  if (!run.outcome().reached) return 1;
  return options.sameAs.empty() || holdsTheRecordedKeys(script, options.sameAs) ? 0 : 1;
}

// derive SCRIPT PLAN: the plan behind a recording, checked by driving it again.
int derivePlan(const Options& options) {
  const std::string& scriptPath = options.arguments[0];
  const std::string& planPath = options.arguments[1];
  std::string text, error, plan;
  replay::Script recording;
  if (!readText(scriptPath, text) || !replay::parseScript(text, recording, error)) {
    say(scriptPath + ": cannot read the script " + error);
    return 1;
  }
  if (!replay::derivePlan(recording, plan, error)) {
    say(scriptPath + ": " + error);
    return 1;
  }
  writeText(planPath, plan);
  replay::Plan parsed;
  replay::parsePlan(plan, parsed, error);
  // Driven again in a fresh copy, the plan must hold the same keys as the recording.
  std::vector<replay::Step> steps;
  replay::runForked<replay::Step>(
      [&](std::vector<replay::Step>& found) {
        replay::Script keys = parsed.header;
        replay::cRun run(keys);
        replay::cPlanDriver driver(run, keys, parsed.lines);
        driver.drive();
        if (run.outcome().reached) found = keys.steps;
      },
      steps);
  const int lines = static_cast<int>(std::count(plan.begin(), plan.end(), '\n'));
  if (steps.empty()) {
    say(planPath + ": " + std::to_string(lines) + " lines; driven again it does not reach the goal");
    return 1;
  }
  replay::Script driven = parsed.header;
  driven.steps = steps;
  const int difference = firstDifference(driven, recording);
  say(planPath + ": " + std::to_string(lines) + " lines; driven again it reaches the goal in " +
      std::to_string(driven.frameCount()) + " frames" +
      (difference < 0 ? ", with the recording's keys"
                      : ", leaving the recording's keys at frame " + std::to_string(difference)));
  return 0;
}

// windows PLAN...: how precisely each plan's moves must be timed. The runs play in forked
// copies of the game, so that one plan's level leaves nothing behind for the next.
int measurePlanWindows(const Options& options) {
  int status = 0;
  for (const std::string& path : options.arguments) {
    replay::Plan plan;
    replay::tWindows windows;
    std::string error;
    if (!readPlan(path, options, "", plan)) {
      status = 1;
    } else if (!replay::measureWindows(plan, windows, error)) {
      say(path + ": " + error);
      status = 1;
    } else {
      std::string lines = replay::describeWindows(windows);
      lines.pop_back();
      say(path + ":\n" + lines);
      // A level held to a floor: its tightest window at least that wide, and in its second half.
      const replay::tWindow* tightest = windows.tightest();
      if (options.floor > 0 && tightest && tightest->size() < options.floor) {
        say(path + ": the tightest window is " + std::to_string(tightest->size()) + " frames, under the floor of " +
            std::to_string(options.floor));
        status = 1;
      }
      if (options.floor > 0 && tightest && windows.share(*tightest) < 0.5) {
        say(path + ": the tightest window lies in the first half of the run");
        status = 1;
      }
    }
  }
  return status;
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
               "       replay GAMEDIR drive [LEVEL] PLAN [SCRIPT] [--goal-exit PATH] [--seed N] [--from SCRIPT [--cut N]]\n"
               "                            [--same-as RECORDING]\n"
               "       replay GAMEDIR derive SCRIPT PLAN\n"
               "       (record, search and drive: [--start N] enters the level at its start N)\n"
               "       replay GAMEDIR windows PLAN... [--floor N]\n"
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
  // A level path stays as it is: it names a file of the game's data tree.
  const bool levelGiven = mode == "drive" && options.arguments.size() == 3;
  if (mode == "drive" || mode == "derive" || mode == "windows")
    for (size_t i = levelGiven ? 1 : 0; i < options.arguments.size(); ++i)
      options.arguments[i] = fs::absolute(options.arguments[i]).string();
  const size_t count = options.arguments.size();
  bool known = (playing && !options.arguments.empty()) || (mode == "drive" && count >= 1 && count <= 3) ||
               (mode == "derive" && count == 2) || (mode == "windows" && count >= 1) ||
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
               : mode == "derive" ? derivePlan(options)
               : mode == "windows" ? measurePlanWindows(options)
                                  : runDemo(options);
  replay::stopGame();
  std::fclose(report);
  return status;
}
