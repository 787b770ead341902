/*
 * Converts key scripts between text and a Script whose steps each pair a frame count with a key
 * mask. Playback finds a frame by walking the steps, while recording lengthens the last step or
 * adds a new one. Reading and writing share one letter table, so a letter means the same key both
 * ways. Parsing starts from a fresh Script and stops at the first line it can't read, reporting
 * its number.
 */
#include "replayscript.h"

#include <sstream>

namespace replay {
namespace {

constexpr struct {
  char letter;
  Key key;
} KEY_LETTERS[] = {{'L', KEY_LEFT}, {'R', KEY_RIGHT}, {'D', KEY_DOWN}, {'F', KEY_FIRE}, {'J', KEY_JUMP}};

// std::stol stops quietly at the first character that doesn't fit, so "12x" would pass as 12
// without the check on used. It throws on non-numbers and overflow, which becomes false here.
bool parseNumber(const std::string& token, long& value) {
  if (token.empty()) return false;
  size_t used = 0;
  try {
    value = std::stol(token, &used);
  } catch (...) {
    return false;
  }
  return used == token.size();
}

bool fail(int line, const std::string& reason, std::string& error) {
  error = "line " + std::to_string(line) + ": " + reason;
  return false;
}

}  // namespace

int Script::frameCount() const {
  int total = 0;
  for (const Step& step : steps) total += step.frames;
  return total;
}

// The frame is made relative to each step in turn: with steps of 3 and 2 frames, frame 3 becomes
// frame 0 of the second, and frame 5 lies past the end and gives no keys.
unsigned Script::keysAt(int frame) const {
  for (const Step& step : steps) {
    if (frame < step.frames) return step.keys;
    frame -= step.frames;
  }
  return 0;
}

void Script::append(unsigned keys, int frames) {
  if (!steps.empty() && steps.back().keys == keys)
    steps.back().frames += frames;
  else
    steps.push_back({frames, keys});
}

// Letters come out in table order, so keys read from "JR" are written as "RJ".
std::string keysText(unsigned keys) {
  std::string text;
  for (const auto& entry : KEY_LETTERS)
    if (keys & entry.key) text += entry.letter;
  return text.empty() ? "-" : text;
}

// Overwrites keys even on failure, keeping the letters read before the unknown one.
bool parseKeys(const std::string& text, unsigned& keys) {
  keys = 0;
  if (text == "-") return true;
  for (char letter : text) {
    bool known = false;
    for (const auto& entry : KEY_LETTERS)
      if (letter == entry.letter) {
        keys |= entry.key;
        known = true;
      }
    if (!known) return false;
  }
  return !text.empty();
}

bool parseScript(const std::string& text, Script& script, std::string& error) {
  script = Script();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> t;
    for (std::string word; words >> word;) t.push_back(word);
    if (t.empty() || t[0][0] == '#') continue;
    long value = 0;
    if (t[0] == "level" && t.size() == 2) {
      script.level = t[1];
    } else if (t[0] == "start" && t.size() == 2 && parseNumber(t[1], value) && value >= 0 && value <= 4) {
      script.start = static_cast<int>(value);
    } else if (t[0] == "goal" && t.size() == 2 && t[1] == "castle") {
      script.goalIsCastle = true;
    } else if (t[0] == "goal" && t.size() == 3 && t[1] == "exit") {
      // Cleared so that the last goal line wins.
      script.goalIsCastle = false;
      script.goalPath = t[2];
    } else if (t[0] == "seed" && t.size() == 2 && parseNumber(t[1], value) && value >= 0) {
      script.seed = static_cast<unsigned>(value);
    } else if (t.size() == 2 && parseNumber(t[0], value) && value > 0) {
      unsigned keys = 0;
      if (!parseKeys(t[1], keys)) return fail(number, "unknown keys \"" + t[1] + "\" (use L R D F J or -)", error);
      script.steps.push_back({static_cast<int>(value), keys});
    } else {
      return fail(number, "cannot read \"" + line + "\"", error);
    }
  }
  // Checked only after the loop, since the level line may stand anywhere; the number reported is
  // the last line's, or 0 for empty text.
  if (script.level.empty()) return fail(number, "no level line", error);
  return true;
}

// Comments and blank lines are not kept, and goalPath is left out when the goal is the castle.
std::string writeScript(const Script& script) {
  std::ostringstream out;
  out << "level " << script.level << "\n";
  if (script.start != 0) out << "start " << script.start << "\n";
  if (script.goalIsCastle)
    out << "goal castle\n";
  else
    out << "goal exit " << script.goalPath << "\n";
  out << "seed " << script.seed << "\n";
  for (const Step& step : script.steps) out << step.frames << " " << keysText(step.keys) << "\n";
  return out.str();
}

}  // namespace replay
