/*
 * Turns the text of a level source into the level file that the game loads. One pass over the
 * lines collects header settings, a legend keyed by single characters and the map cells that use
 * those characters; later steps check the whole, hand out texture numbers and write the output.
 * Problems are gathered as diagnostics instead of stopping the work, and a single diagnostic is
 * enough to withhold the output. The emit steps lean on that: they look up legend entries and
 * start 0 without checking again. A legend character has to be defined before the map row that
 * uses it, because map rows are resolved as they are read.
 */
#include "levelcompiler.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

namespace levelc {
namespace {

constexpr int MUSIC_NAME_LIMIT = 34;  // "data/sfx/music/" plus the name stays within 49
constexpr int MAX_BONUS_CODE = 20;
constexpr long MAX_BG_COLOR = 0xFFFFFF;  // a raw 0xRRGGBB pixel of the 32-bit screen

// Tile, Block and Coin fill a cell's own layer. Object stands in a cell and may borrow one of
// those three through ON. Start, Exit and Castle are markers that must appear exactly once in the
// map.
enum class Role { Tile, Block, Coin, Object, Start, Exit, Castle };

struct ObjectKind {
  const char* keyword;
  int argCount;  // numbers after the keyword in the source legend
  // The most cells of this kind one level may hold; countObjects reports the first cell beyond it.
  int capacity;
};

// Every object the game's level format knows, with its list capacity.
constexpr std::array<ObjectKind, 11> OBJECT_KINDS = {{
    {"MUMPEL", 0, OBJECT_LIST_CAPACITY},
    {"TURTLE", 0, OBJECT_LIST_CAPACITY},
    {"TURTLEFLY", 0, OBJECT_LIST_CAPACITY},
    {"SPINY", 0, OBJECT_LIST_CAPACITY},
    {"FIRECIRCLE", 1, OBJECT_LIST_CAPACITY},
    {"KILLERBLUME", 0, OBJECT_LIST_CAPACITY},
    {"CANNON", 0, OBJECT_LIST_CAPACITY},
    {"BRETT", 0, OBJECT_LIST_CAPACITY},
    {"FIRE", 0, FIRE_CAPACITY},
    {"MUMPELBIG", 0, BIG_WALKER_CAPACITY},
    {"GRAXOR", 1, 1},
}};

// The game puts a walker's top edge on its cell's top edge. Turtles and big walkers are taller
// than a tile, so they go one cell higher and drop onto the floor of their marker's cell;
// otherwise they would stand in that floor for good. Flying turtles lift themselves out.
bool standsTallerThanATile(const std::string& keyword) { return keyword == "TURTLE" || keyword == "MUMPELBIG"; }

// Returns a pointer into OBJECT_KINDS, which lives as long as the program. Legend entries keep
// that pointer, and countObjects uses it as the key for its counts. Matching is exact and
// case-sensitive; an unknown word gives nullptr.
const ObjectKind* findObjectKind(const std::string& keyword) {
  for (const ObjectKind& kind : OBJECT_KINDS)
    if (keyword == kind.keyword) return &kind;
  return nullptr;
}

// Direction words of START lines (0 none .. 4 up) and of EXIT lines (0 down .. 3 up).
const std::map<std::string, int> START_DIRECTIONS = {{"none", 0}, {"down", 1}, {"right", 2}, {"left", 3}, {"up", 4}};
// The same word has different numbers in the two maps: "down" is 1 for a START but 0 for an EXIT.
// The numbers here also index the default offset tables in readExit, so both must change together.
const std::map<std::string, int> EXIT_DIRECTIONS = {{"down", 0}, {"right", 1}, {"left", 2}, {"up", 3}};

// One legend character and what it stands for. The struct is shared by all roles, so which fields
// carry meaning depends on role; the rest keep their defaults.
struct LegendEntry {
  Role role = Role::Tile;
  int line = 0;
  std::string path;       // tile picture
  // For a tile, 0 means that no number has been given yet; assignTextureNumbers fills it in. For a
  // start or exit, 0 is a real index, so it must be read together with role.
  int number = 0;         // texture number or bonus code or entry index
  const ObjectKind* kind = nullptr;
  int arg = 0;            // fire circle balls, hammers
  // Zero means that the object has no ON part.
  char under = 0;         // legend char whose tile, block or coin shares an object's cell
  int direction = 0;
  int dx = 0, dy = 0;
  std::string target;     // exit or castle level path
  int targetStart = 0;
  bool big = false;
  int placed = 0;         // times the char appears in the map
  // Cell of the latest placement. It is only used for the markers, where checkLegendPlacement has
  // made sure that there is exactly one.
  int column = 0, row = 0;
};

// One filled map cell. The source line is kept so that countObjects can point at the row holding
// the surplus object.
struct Cell {
  int column, row;
  char symbol;
  int line;
};

// Families name their tiles as "ground/fill", while a TILE line gives the picture's path. This
// builds the path form, "data/gfx/tiles/ground/fill.png", so the two can be compared; a TILE path
// spelled differently gets no variants.
std::string tilePath(const std::string& name) { return "data/gfx/tiles/" + name + ".png"; }

// Holds the state of one compilation. Nothing is reset between runs, so each level needs a fresh
// object, as compileLevel makes.
class Compiler {
 public:
  Compiler(const std::string& sourceText, const std::string& levelPath) : source(sourceText), gamePath(levelPath) {}

  // The order of the steps matters. Placement checks need the complete map, variants may only take
  // numbers that the level's own tiles left free, and emit needs all of the checks and numbers.
  Result run() {
    readSource();
    if (inMap) error(mapStartLine, "MAP without END");
    checkLegendPlacement();
    assignTextureNumbers();
    assignVariantNumbers();
    countObjects();
    if (!legendForEntry(Role::Start, 0)) error(0, "no START 0: the level needs a place where the hero begins");
    Result result;
    result.diagnostics = diagnostics;
    // The later checks add their messages after those of the reading pass, so sorting puts them
    // back in source order. The stable sort keeps messages about the same line in the order they
    // were found.
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    result.ok = result.diagnostics.empty();
    if (result.ok) result.output = emit();
    return result;
  }

 private:
  // Only a reference: the caller's string must outlive this object. compileLevel meets this by
  // building and running the compiler in a single expression.
  const std::string& source;
  std::string gamePath;
  std::vector<Diagnostic> diagnostics;

  // Stays empty without a RESTART line; emit then writes the level's own path, so the level
  // restarts itself.
  std::string restartPath;
  std::string music;
  std::string background;
  // Optional because 0 is a valid colour and could not double as "not given".
  std::optional<long> bgColor;
  std::vector<std::string> tipWords;
  bool endsTheGame = false;
  std::map<char, LegendEntry> legend;
  // In reading order, row by row; the emit steps sort their own copies.
  std::vector<Cell> cells;
  std::map<std::pair<int, int>, int> cellLines;  // (column, row) -> map line that filled it
  // Holds the level's own tiles first and then the variants. A number is taken exactly when it is
  // a key here, which is how both assign steps find free ones.
  std::map<int, std::string> textures;           // texture number -> picture path
  std::map<std::string, std::vector<int>> variantNumbers;  // tile path -> its variants' numbers

  bool inMap = false;
  int mapStartLine = 0;
  int mapRow = 0;

  // Only records the message and returns, so the caller decides whether to skip the line. This
  // lets one run report many mistakes.
  void error(int line, const std::string& message) { diagnostics.push_back({line, message}); }

  static std::vector<std::string> splitTokens(const std::string& text) {
    std::vector<std::string> tokens;
    std::istringstream in(text);
    std::string token;
    // Runs of spaces and leading spaces produce empty pieces, which are dropped, so columns in the
    // source may be aligned freely.
    while (std::getline(in, token, ' '))
      if (!token.empty()) tokens.push_back(token);
    return tokens;
  }

  // A whole-token decimal integer; nothing else counts as a number in a source.
  static std::optional<long> parseNumber(const std::string& token) {
    // Without this check an empty token would pass: strtol would stop at the terminator at once
    // and return 0.
    if (token.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(token.c_str(), &end, 10);
    // A character left over means that the token was not wholly a number: "12a" stops at the a,
    // and "0xFF" at the x, so BGCOLOR has to be written in decimal. The int limits make the later
    // casts from long to int lossless even where long is wider.
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
    return value;
  }

  // Both bounds are inclusive. On failure the message has already been recorded, so callers just
  // give up on the line without adding their own.
  std::optional<long> number(int line, const std::string& token, const std::string& what, long low, long high) {
    std::optional<long> value = parseNumber(token);
    if (!value) {
      error(line, what + " \"" + token + "\" is not a number");
      return std::nullopt;
    }
    if (*value < low || *value > high) {
      error(line, what + " " + token + " is outside " + std::to_string(low) + " to " + std::to_string(high));
      return std::nullopt;
    }
    return value;
  }

  // A path of exactly PATH_LIMIT characters still passes.
  bool checkPath(int line, const std::string& path, const std::string& what) {
    if (static_cast<int>(path.size()) <= PATH_LIMIT) return true;
    error(line, what + " path is longer than " + std::to_string(PATH_LIMIT) + " characters");
    return false;
  }

  void readSource() {
    std::istringstream in(source);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
      ++line;
      // getline leaves the carriage return of a Windows line ending in place; in the map it would
      // count as one more cell character.
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (static_cast<int>(text.size()) > LINE_LIMIT) {
        error(line, "line is longer than " + std::to_string(LINE_LIMIT) + " characters");
        continue;
      }
      if (text.find('\t') != std::string::npos) {
        error(line, "tab character: the game separates tokens by spaces only");
        continue;
      }
      if (inMap)
        readMapLine(line, text);
      else
        readHeaderLine(line, text);
    }
  }

  // Reads one map row into cells. Rows count down from the top row given by MAP, and a character's
  // position in the line is its column.
  void readMapLine(int line, const std::string& text) {
    // The match is on the whole line, so "END" with a trailing space is read as a map row.
    if (text == "END") {
      inMap = false;
      return;
    }
    int row = mapRow++;
    if (row >= LEVEL_ROWS) {
      error(line, "map row " + std::to_string(row) + " is below the last row " + std::to_string(LEVEL_ROWS - 1));
      return;
    }
    for (int column = 0; column < static_cast<int>(text.size()); ++column) {
      char symbol = text[column];
      // Empty cells are skipped before the column check, so trailing dots or spaces beyond the
      // last column do no harm.
      if (symbol == '.' || symbol == ' ') continue;
      if (column >= LEVEL_COLUMNS) {
        error(line, "map column " + std::to_string(column) + " is right of the last column " +
                        std::to_string(LEVEL_COLUMNS - 1));
        // Leaves the row after the first character too far right, so a long row gives one such
        // message and not one for each character.
        return;
      }
      auto found = legend.find(symbol);
      if (found == legend.end()) {
        error(line, std::string("map character '") + symbol + "' is not in the legend");
        continue;
      }
      // A source may hold several MAP sections, and their rows can overlap. emplace leaves an
      // existing entry alone and returns it, which supplies the line of the first filling for the
      // message.
      auto [previous, fresh] = cellLines.emplace(std::make_pair(column, row), line);
      if (!fresh) {
        error(line, "cell " + std::to_string(column) + " " + std::to_string(row) + " was already filled on line " +
                        std::to_string(previous->second));
        continue;
      }
      LegendEntry& entry = found->second;
      ++entry.placed;
      entry.column = column;
      entry.row = row;
      cells.push_back({column, row, symbol, line});
    }
  }

  // Dispatches on the first word. Where a keyword matches but needTokens fails, the chain runs on
  // to the last branch; isKnownKeyword then keeps a second, misleading "unknown keyword" message
  // from following the one already recorded.
  void readHeaderLine(int line, const std::string& text) {
    if (text.empty() || text[0] == '#') return;
    std::vector<std::string> t = splitTokens(text);
    if (t.empty()) return;
    const std::string& keyword = t[0];
    if (keyword == "MAP")
      readMapStart(line, t);
    else if (keyword == "END")
      error(line, "END without MAP");
    else if (keyword == "RESTART" && needTokens(line, t, 2))
      restartPath = checkPath(line, t[1], "RESTART") ? t[1] : restartPath;
    else if (keyword == "MUSIC" && needTokens(line, t, 2))
      readMusic(line, t[1]);
    else if (keyword == "BACKGROUND" && needTokens(line, t, 2))
      background = checkPath(line, t[1], "BACKGROUND") ? t[1] : background;
    else if (keyword == "BGCOLOR" && needTokens(line, t, 2))
      bgColor = number(line, t[1], "BGCOLOR value", 0, MAX_BG_COLOR);
    else if (keyword == "TIP")
      readTip(line, t);
    else if (keyword == "ENDING")
      readEnding(line, t);
    else if (keyword == "TILE" && needTokens(line, t, 3))
      readTile(line, t);
    else if (keyword == "BLOCK" && needTokens(line, t, 3))
      readBlock(line, t);
    else if (keyword == "COIN" && needTokens(line, t, 2))
      readCoin(line, t);
    else if (keyword == "OBJECT" && needTokens(line, t, 3))
      readObject(line, t);
    else if (keyword == "START" && needTokens(line, t, 4))
      readStart(line, t);
    else if (keyword == "EXIT" && needTokens(line, t, 6))
      readExit(line, t);
    else if (keyword == "CASTLE" && needTokens(line, t, 5))
      readCastle(line, t);
    else if (!isKnownKeyword(keyword))
      error(line, "unknown keyword \"" + keyword + "\"");
  }

  // MAP and END are absent because their branches in readHeaderLine do not depend on a token count
  // and so never fall through to this test. A new keyword whose branch uses needTokens must be
  // added here too.
  static bool isKnownKeyword(const std::string& keyword) {
    static const std::set<std::string> known = {"RESTART", "MUSIC", "BACKGROUND", "BGCOLOR", "TIP",  "TILE",   "BLOCK",
                                                "COIN",    "OBJECT", "START",     "EXIT",    "CASTLE", "ENDING"};
    return known.count(keyword) > 0;
  }

  // The count includes the keyword itself, while the message counts only the values: a TILE line
  // needs 3 tokens and is reported as needing 2 values.
  bool needTokens(int line, const std::vector<std::string>& t, size_t count) {
    if (t.size() >= count) return true;
    error(line, t[0] + " needs " + std::to_string(count - 1) + " values after it");
    return false;
  }

  void readMapStart(int line, const std::vector<std::string>& t) {
    if (!needTokens(line, t, 2)) return;
    // The map may begin below the top of the level: after "MAP 5" the first line fills row 5.
    std::optional<long> top = number(line, t[1], "MAP top row", 0, LEVEL_ROWS - 1);
    inMap = true;
    mapStartLine = line;
    // A bad top row still swallows the map lines, so they are not read as header lines.
    mapRow = top ? static_cast<int>(*top) : 0;
  }

  void readMusic(int line, const std::string& name) {
    if (static_cast<int>(name.size()) > MUSIC_NAME_LIMIT)
      error(line, "MUSIC name is longer than " + std::to_string(MUSIC_NAME_LIMIT) + " characters");
    else
      music = name;
  }

  void readTip(int line, const std::vector<std::string>& t) {
    // The keyword is one of the tokens, hence the extra one. A later valid TIP line replaces the
    // words of an earlier one.
    if (t.size() != TIP_WORDS + 1) {
      error(line, "TIP needs exactly " + std::to_string(TIP_WORDS) + " words (use _ for spaces, - for an empty line)");
      return;
    }
    tipWords.assign(t.begin() + 1, t.end());
  }

  void readEnding(int line, const std::vector<std::string>& t) {
    if (t.size() != 1)
      error(line, "ENDING takes no values");
    else
      endsTheGame = true;
  }

  // Adds a legend character; false (with a message) when it cannot be one.
  LegendEntry* addLegend(int line, const std::string& symbolToken, Role role) {
    if (symbolToken.size() != 1) {
      error(line, "legend character \"" + symbolToken + "\" must be one character");
      return nullptr;
    }
    char symbol = symbolToken[0];
    if (symbol == '.') {
      error(line, "'.' is the empty cell and cannot be a legend character");
      return nullptr;
    }
    // emplace does not overwrite, so the first definition of a character stands and its line can
    // be quoted in the message.
    auto [entry, fresh] = legend.emplace(symbol, LegendEntry{});
    if (!fresh) {
      error(line, std::string("legend character '") + symbol + "' is already defined on line " +
                      std::to_string(entry->second.line));
      return nullptr;
    }
    entry->second.role = role;
    entry->second.line = line;
    return &entry->second;
  }

  // The number is checked before addLegend, so a rejected line leaves no half-filled entry behind.
  // Without a fourth token the number stays 0, which asks assignTextureNumbers to choose one.
  void readTile(int line, const std::vector<std::string>& t) {
    if (!checkPath(line, t[2], "TILE")) return;
    int explicitNumber = 0;
    if (t.size() > 3) {
      std::optional<long> value = number(line, t[3], "texture number", 1, MAX_TEXTURE);
      if (!value) return;
      explicitNumber = static_cast<int>(*value);
    }
    LegendEntry* entry = addLegend(line, t[1], Role::Tile);
    if (!entry) return;
    entry->path = t[2];
    entry->number = explicitNumber;
  }

  void readBlock(int line, const std::vector<std::string>& t) {
    std::optional<long> code = number(line, t[2], "bonus code", 1, MAX_BONUS_CODE);
    if (!code) return;
    if (LegendEntry* entry = addLegend(line, t[1], Role::Block)) entry->number = static_cast<int>(*code);
  }

  void readCoin(int line, const std::vector<std::string>& t) { addLegend(line, t[1], Role::Coin); }

  // Accepts the keyword, then a count for the kinds that take one, then an optional ON part. In
  // "OBJECT f FIRECIRCLE 3 ON b" the count is t[3], so next becomes 4, t[4] must be ON, and the
  // line must have exactly 6 tokens.
  void readObject(int line, const std::vector<std::string>& t) {
    const ObjectKind* kind = findObjectKind(t[2]);
    if (!kind) {
      error(line, "unknown object \"" + t[2] + "\"");
      return;
    }
    size_t next = 3;
    int arg = 0;
    if (kind->argCount > 0) {
      if (!needTokens(line, t, 4)) return;
      long high = std::string(kind->keyword) == "GRAXOR" ? MAX_HAMMERS : LEVEL_ROWS;
      std::optional<long> value = number(line, t[3], std::string(kind->keyword) + " count", 0, high);
      if (!value) return;
      arg = static_cast<int>(*value);
      next = 4;
    }
    char under = 0;
    if (t.size() > next) {
      if (t[next] != "ON" || t.size() != next + 2 || t[next + 1].size() != 1) {
        error(line, "after the object only \"ON c\" may follow, naming the tile, block or coin of its cell");
        return;
      }
      // Only stored here, because the character may be defined further down in the source;
      // checkLegendPlacement looks it up once everything has been read.
      under = t[next + 1][0];
    }
    LegendEntry* entry = addLegend(line, t[1], Role::Object);
    if (!entry) return;
    entry->kind = kind;
    entry->arg = arg;
    entry->under = under;
  }

  // Must run before addLegend: a fresh entry already has its role and the number 0, so afterwards
  // a START 0 or EXIT 0 line would find itself and be reported as a duplicate.
  std::optional<int> readEntryIndex(int line, const std::string& token, Role role, const char* keyword) {
    std::optional<long> index = number(line, token, std::string(keyword) + " index", 0, ENTRY_COUNT - 1);
    if (!index) return std::nullopt;
    if (const LegendEntry* other = legendForEntry(role, static_cast<int>(*index))) {
      error(line, std::string(keyword) + " " + token + " is already defined on line " + std::to_string(other->line));
      return std::nullopt;
    }
    return static_cast<int>(*index);
  }

  // Optional pixel offsets [dx dy] at position at; false (with a message) when malformed.
  bool readOffsets(int line, const std::vector<std::string>& t, size_t at, LegendEntry& entry) {
    // Without offsets the defaults that the caller put into entry stay. One value alone is
    // refused, since it would not say which axis it is for.
    if (t.size() == at) return true;
    if (t.size() != at + 2) {
      error(line, t[0] + " takes either no offsets or both dx and dy");
      return false;
    }
    std::optional<long> dx = number(line, t[at], "dx", -TILE * 2, TILE * 2);
    std::optional<long> dy = number(line, t[at + 1], "dy", -TILE * 2, TILE * 2);
    if (!dx || !dy) return false;
    entry.dx = static_cast<int>(*dx);
    entry.dy = static_cast<int>(*dy);
    return true;
  }

  void readStart(int line, const std::vector<std::string>& t) {
    std::optional<int> index = readEntryIndex(line, t[1], Role::Start, "START");
    if (!index) return;
    auto direction = START_DIRECTIONS.find(t[3]);
    if (direction == START_DIRECTIONS.end()) {
      error(line, "START direction \"" + t[3] + "\" is not none, down, right, left or up");
      return;
    }
    // The values are gathered in a local entry so that the legend is only touched once the whole
    // line has proved valid.
    LegendEntry probe;
    probe.direction = direction->second;
    // Pipe starts centre the hero on a two-cell pipe; the feet rest on the cell's bottom edge.
    probe.dx = (probe.direction == 1 || probe.direction == 4) ? 21 : 1;
    probe.dy = TILE - HERO_HEIGHT;
    if (!readOffsets(line, t, 4, probe)) return;
    LegendEntry* entry = addLegend(line, t[2], Role::Start);
    if (!entry) return;
    // The assignment below replaces the whole entry, so the role and line set by addLegend have to
    // be carried over first.
    probe.role = entry->role;
    probe.line = entry->line;
    probe.number = *index;
    *entry = probe;
  }

  void readExit(int line, const std::vector<std::string>& t) {
    std::optional<int> index = readEntryIndex(line, t[1], Role::Exit, "EXIT");
    if (!index) return;
    auto direction = EXIT_DIRECTIONS.find(t[3]);
    if (direction == EXIT_DIRECTIONS.end()) {
      error(line, "EXIT direction \"" + t[3] + "\" is not down, right, left or up");
      return;
    }
    if (!checkPath(line, t[4], "EXIT")) return;
    std::optional<long> start = number(line, t[5], "EXIT start index", 0, ENTRY_COUNT - 1);
    if (!start) return;
    // Default trigger offsets put the 10 x 20 trigger where the hero meets the pipe's mouth.
    static const int DEFAULT_DX[] = {30, 28, -8, 30};
    // Both tables are indexed by the direction number from EXIT_DIRECTIONS: an exit going left has
    // number 2 and gets dx -8 and dy 10.
    static const int DEFAULT_DY[] = {20, 10, 10, 0};
    LegendEntry probe;
    probe.direction = direction->second;
    probe.dx = DEFAULT_DX[probe.direction];
    probe.dy = DEFAULT_DY[probe.direction];
    probe.target = t[4];
    probe.targetStart = static_cast<int>(*start);
    if (!readOffsets(line, t, 6, probe)) return;
    LegendEntry* entry = addLegend(line, t[2], Role::Exit);
    if (!entry) return;
    probe.role = entry->role;
    probe.line = entry->line;
    probe.number = *index;
    *entry = probe;
  }

  void readCastle(int line, const std::vector<std::string>& t) {
    // A level has room for one castle. The test comes before addLegend, which would otherwise
    // create the very entry that it finds.
    if (const LegendEntry* other = legendOfRole(Role::Castle)) {
      error(line, "CASTLE is already defined on line " + std::to_string(other->line));
      return;
    }
    if (t[2] != "small" && t[2] != "big") {
      error(line, "CASTLE size \"" + t[2] + "\" is not small or big");
      return;
    }
    if (!checkPath(line, t[3], "CASTLE")) return;
    std::optional<long> start = number(line, t[4], "CASTLE start index", 0, ENTRY_COUNT - 1);
    if (!start) return;
    LegendEntry* entry = addLegend(line, t[1], Role::Castle);
    if (!entry) return;
    entry->big = t[2] == "big";
    entry->target = t[3];
    entry->targetStart = static_cast<int>(*start);
  }

  // Returns the first match in character order. It is used for the castle, of which there is at
  // most one.
  const LegendEntry* legendOfRole(Role role) const {
    for (const auto& [symbol, entry] : legend)
      if (entry.role == role) return &entry;
    return nullptr;
  }

  // The role has to match as well, because number means a texture for tiles and a bonus code for
  // blocks. Returns nullptr for an unused index, which is normal for every start but 0 and for
  // exits.
  const LegendEntry* legendForEntry(Role role, int index) const {
    for (const auto& [symbol, entry] : legend)
      if (entry.role == role && entry.number == index) return &entry;
    return nullptr;
  }

  // Starts, exits and the castle mark one cell each; an object's ON names a cell filler.
  void checkLegendPlacement() {
    for (const auto& [symbol, entry] : legend) {
      bool marker = entry.role == Role::Start || entry.role == Role::Exit || entry.role == Role::Castle;
      // Zero placements are an error as well: the emit steps would otherwise use column 0, row 0
      // for a marker that is nowhere in the map.
      if (marker && entry.placed != 1)
        error(entry.line, std::string("marker '") + symbol + "' must appear exactly once in the map, found " +
                              std::to_string(entry.placed));
      if (entry.role == Role::Object && entry.under) {
        auto under = legend.find(entry.under);
        bool fills = under != legend.end() &&
                     (under->second.role == Role::Tile || under->second.role == Role::Block ||
                      under->second.role == Role::Coin);
        // Passing this check is what allows cellFiller to look the character up with at(), which
        // would throw for a missing one.
        if (!fills)
          error(entry.line, std::string("ON '") + entry.under + "' names no tile, block or coin of the legend");
      }
    }
  }

  // Works in two passes so that numbers asked for in the source are reserved before free ones are
  // handed out. With three tiles, of which the second asks for 2, the other two get 1 and 3.
  void assignTextureNumbers() {
    std::map<int, int> explicitLines;
    for (auto& [symbol, entry] : legend) {
      if (entry.role != Role::Tile || entry.number == 0) continue;
      auto [other, fresh] = explicitLines.emplace(entry.number, entry.line);
      if (!fresh)
        error(entry.line, "texture number " + std::to_string(entry.number) + " is already given on line " +
                              std::to_string(other->second));
      textures[entry.number] = entry.path;
    }
    std::vector<LegendEntry*> automatic;
    for (auto& [symbol, entry] : legend)
      if (entry.role == Role::Tile && entry.number == 0) automatic.push_back(&entry);
    // The legend is ordered by character; sorting by line makes the numbers follow the order of
    // the TILE lines. No two entries share a line, so the result is unambiguous.
    std::sort(automatic.begin(), automatic.end(), [](auto* a, auto* b) { return a->line < b->line; });
    int next = 1;
    for (LegendEntry* entry : automatic) {
      // The moving floors' numbers push whatever they show: only a tile that asks gets them.
      while (textures.count(next) || next == PUSH_LEFT_TEXTURE || next == PUSH_RIGHT_TEXTURE) ++next;
      if (next > MAX_TEXTURE) {
        error(entry->line, "texture number " + std::to_string(next) + " is outside 1 to " +
                               std::to_string(MAX_TEXTURE));
        continue;
      }
      entry->number = next;
      // Recording the number also marks it as taken, which is why next is not advanced here: the
      // search for the following tile steps past it.
      textures[next] = entry->path;
    }
  }

  // The variants of the level's tiles take the free numbers after its own, never the numbers
  // of the moving floors; when the table is full a tile simply keeps its one picture.
  void assignVariantNumbers() {
    std::set<std::string> paths;
    for (const auto& [symbol, entry] : legend)
      if (entry.role == Role::Tile && entry.number > 0) paths.insert(entry.path);
    // The search starts at 1 again, so gaps are used first: if the only tile is ground/fill with
    // the fixed number 5, its two variants get 1 and 2.
    int next = 1;
    for (const TileFamily& family : tileFamilies()) {
      if (!paths.count(tilePath(family.tile))) continue;
      std::vector<int>& numbers = variantNumbers[tilePath(family.tile)];
      for (const std::string& variant : family.variants) {
        while (textures.count(next) || next == PUSH_LEFT_TEXTURE || next == PUSH_RIGHT_TEXTURE) ++next;
        // Numbers are tried in rising order, so once the limit is passed nothing later can fit. A
        // family may then have only some of its variants, or an empty list; tileNumberAt works
        // with whatever was stored.
        if (next > MAX_TEXTURE) return;
        textures[next] = tilePath(variant);
        numbers.push_back(next);
      }
    }
  }

  // The texture number a tile cell gets: the tile's own or one of its variants'.
  int tileNumberAt(const LegendEntry& entry, const Cell& cell) const {
    auto found = variantNumbers.find(entry.path);
    if (found == variantNumbers.end()) return entry.number;
    // The tile itself is member 0 and the stored variants follow, hence the plus one here and the
    // minus one below. An empty list gives one member, and so the tile's own number.
    const int member = familyMemberAt(cell.column, cell.row, static_cast<int>(found->second.size()) + 1);
    return member == 0 ? entry.number : found->second[member - 1];
  }

  void countObjects() {
    std::map<const ObjectKind*, int> counts;
    for (const Cell& cell : cells) {
      const LegendEntry& entry = legend.at(cell.symbol);
      if (entry.role != Role::Object) continue;
      int count = ++counts[entry.kind];
      // Tests for exactly one over the limit, so each kind is reported once, however many follow.
      // For GRAXOR, with a capacity of 1, the second one triggers it.
      if (count == entry.kind->capacity + 1)
        error(cell.line, std::string("more than ") + std::to_string(entry.kind->capacity) + " " +
                             entry.kind->keyword + " in one level");
    }
  }

  // The level file, in the order the game wants it: pictures, entries, cells, then objects,
  // whose constructors may write cells (the boss builds his bridge); the tip comes late
  // because it stops the loading until it is dismissed. The ending comes last of all: it runs
  // in the middle of the load and ends in the menu, which may load another level, so no line
  // of this file may follow it into that level.
  std::string emit() const {
    std::ostringstream out;
    out << "# Made by levelc from a level source: edit the source, not this file.\n";
    emitTextures(out);
    if (!background.empty()) out << "BACKGROUND " << background << "\n";
    if (bgColor) out << "BGCOLOR " << *bgColor << "\n";
    if (!music.empty()) out << "MUSIC " << music << "\n";
    emitStarts(out);
    emitExits(out);
    emitCastle(out);
    out << "RESTART " << (restartPath.empty() ? gamePath : restartPath) << "\n";
    emitCells(out);
    emitObjects(out);
    if (!tipWords.empty()) {
      out << "TIP";
      for (const std::string& word : tipWords) out << " " << word;
      out << "\n";
    }
    if (endsTheGame) out << "THEGAMEENDSHERE\n";
    return out.str();
  }

  // A TEXTURE line carries no number; its place in the list is its number. That is why the loop
  // writes every number from 1 to the highest one in use and does not skip gaps.
  void emitTextures(std::ostringstream& out) const {
    if (textures.empty()) return;
    // Unused numbers below a fixed one (the moving floors are 32 and 33) repeat the first picture.
    const std::string& filler = textures.begin()->second;
    for (int number = 1; number <= textures.rbegin()->first; ++number) {
      auto found = textures.find(number);
      out << "TEXTURE " << (found == textures.end() ? filler : found->second) << "\n";
    }
  }

  void emitStarts(std::ostringstream& out) const {
    // Cannot be null here: run refuses a level without START 0 before it calls emit.
    const LegendEntry& first = *legendForEntry(Role::Start, 0);
    for (int index = 0; index < ENTRY_COUNT; ++index) {
      const LegendEntry* entry = legendForEntry(Role::Start, index);
      // An unused start puts the hero where start 0 does, so a wrong index still lands safely.
      const LegendEntry& used = entry ? *entry : first;
      out << "START " << index << " " << used.column * TILE + used.dx << " " << used.row * TILE + used.dy << " "
          << (entry ? entry->direction : 0) << "\n";
    }
  }

  void emitExits(std::ostringstream& out) const {
    for (int index = 0; index < ENTRY_COUNT; ++index) {
      const LegendEntry* entry = legendForEntry(Role::Exit, index);
      if (entry)
        out << "EXIT " << index << " " << entry->column * TILE + entry->dx << " " << entry->row * TILE + entry->dy
            << " " << entry->target << " " << entry->targetStart << " " << entry->direction << "\n";
      else
        // At x 0 the trigger stays left of the screen: the hero never gets left of x 100.
        out << "EXIT " << index << " 0 0 " << gamePath << " 0 0\n";
    }
  }

  void emitCastle(std::ostringstream& out) const {
    // The castle is optional, so without one no line is written. The y value is its top edge: for
    // a marker in row 10 the bottom edge lies at 11 * TILE, and CASTLE_HEIGHT is taken off that.
    const LegendEntry* castle = legendOfRole(Role::Castle);
    if (!castle) return;
    // The marker is the cell at the castle's bottom-left; the castle stands on the row below it.
    out << "CASTLE " << castle->column * TILE << " " << (castle->row + 1) * TILE - CASTLE_HEIGHT << " "
        << (castle->big ? 1 : 0) << " " << castle->target << " " << castle->targetStart << "\n";
  }

  // The legend entry that fills a cell's tile, bonus or coin layer, if any.
  const LegendEntry* cellFiller(const Cell& cell) const {
    const LegendEntry& entry = legend.at(cell.symbol);
    // An object without ON fills no layer. Markers return their own entry below, whose role
    // matches none of the three sections, so emitSection passes over them.
    if (entry.role == Role::Object) return entry.under ? &legend.at(entry.under) : nullptr;
    return &entry;
  }

  void emitCells(std::ostringstream& out) const {
    std::vector<Cell> ordered = cells;
    // Column first, then row: cell 2 5 comes before cell 3 0. A cell is stored once at most, so
    // there are no ties and the same source gives the same output.
    std::sort(ordered.begin(), ordered.end(),
              [](const Cell& a, const Cell& b) { return std::tie(a.column, a.row) < std::tie(b.column, b.row); });
    emitSection(out, "::TILES->", ordered, Role::Tile);
    emitSection(out, "::BONUS->", ordered, Role::Block);
    emitSection(out, "::COIN->", ordered, Role::Coin);
  }

  // Writes the cells whose filler has the given role. A block cell lists its bonus code, a tile
  // cell the number chosen by tileNumberAt, and a coin cell just its position.
  void emitSection(std::ostringstream& out, const char* section, const std::vector<Cell>& ordered, Role role) const {
    std::ostringstream lines;
    for (const Cell& cell : ordered) {
      const LegendEntry* filler = cellFiller(cell);
      if (!filler || filler->role != role) continue;
      lines << cell.column << " " << cell.row;
      if (role == Role::Tile) lines << " " << tileNumberAt(*filler, cell);
      else if (role != Role::Coin) lines << " " << filler->number;
      lines << "\n";
    }
    // The lines are collected first so that a section without cells can be left out altogether,
    // BEGIN and END included.
    if (lines.str().empty()) return;
    out << section << " BEGIN\n" << lines.str() << section << " END\n";
  }

  // An object with ON appears twice in the file: emitCells has already written its tile, block or
  // coin, and this adds the object itself. A TURTLE marked at column 7, row 9 becomes "TURTLE 7
  // 8"; in row 0 the row is held at 0 instead of going negative.
  void emitObjects(std::ostringstream& out) const {
    std::vector<Cell> ordered = cells;
    std::sort(ordered.begin(), ordered.end(),
              [](const Cell& a, const Cell& b) { return std::tie(a.column, a.row) < std::tie(b.column, b.row); });
    for (const Cell& cell : ordered) {
      const LegendEntry& entry = legend.at(cell.symbol);
      if (entry.role != Role::Object) continue;
      std::string keyword = entry.kind->keyword;
      out << keyword << " ";
      // Platforms take level pixels; every other object takes its cell.
      if (keyword == "BRETT")
        out << cell.column * TILE << " " << cell.row * TILE;
      else if (standsTallerThanATile(keyword))
        out << cell.column << " " << std::max(cell.row - 1, 0);
      else
        out << cell.column << " " << cell.row;
      // The count follows the position: a FIRECIRCLE with 3 at column 4, row 6 gives "FIRECIRCLE 4
      // 6 3".
      if (entry.kind->argCount > 0) out << " " << entry.arg;
      out << "\n";
    }
  }
};

}  // namespace

// The level path is the one the game will load the result by; it serves as the default restart
// target and as the target of unused exits. The output is filled only when ok is true; otherwise
// the diagnostics tell why.
Result compileLevel(const std::string& source, const std::string& gamePath) {
  return Compiler(source, gamePath).run();
}

// Gives one "file:line: message" line per diagnostic, in the order passed in, and an empty string
// for an empty list.
std::string formatDiagnostics(const std::string& fileName, const std::vector<Diagnostic>& diagnostics) {
  std::ostringstream out;
  for (const Diagnostic& diagnostic : diagnostics) out << fileName << ":" << diagnostic.line << ": " << diagnostic.message << "\n";
  return out.str();
}

// The list is built on the first call and shared afterwards, so the returned reference stays
// valid. Its order decides which family is served first when texture numbers run short.
const std::vector<TileFamily>& tileFamilies() {
  static const std::vector<TileFamily> families = {
      {"ground/fill", {"ground/fill2", "ground/fill3"}},
      {"bricks/red", {"bricks/red2", "bricks/red3"}},
      {"bricks/blue", {"bricks/blue2", "bricks/blue3"}},
      {"bricks/dark", {"bricks/dark2", "bricks/dark3"}},
      {"castle/wall", {"castle/wall2", "castle/wall3"}},
      {"cave/rock", {"cave/rock2", "cave/rock3"}},
  };
  return families;
}

// Picks a member from the cell's position alone, so compiling a level again gives the same picture
// in each cell. The multiplications wrap around on purpose, which is well defined for unsigned
// values.
int familyMemberAt(int column, int row, int members) {
  // Also keeps the modulo below from dividing by zero when there are no variants.
  if (members <= 1) return 0;
  uint32_t h = static_cast<uint32_t>(column) * 374761393u + static_cast<uint32_t>(row) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  const uint32_t others = static_cast<uint32_t>(members - 1);
  // Half of the slots go to the tile itself and the other half are shared evenly by the variants.
  // With 3 members there are 4 slots: 0 and 1 give member 0, 2 gives 1 and 3 gives 2.
  const uint32_t slot = h % (2 * others);
  return slot < others ? 0 : static_cast<int>(slot - others) + 1;
}

}  // namespace levelc
