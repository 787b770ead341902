// Compiles a readable level source (header lines, a legend, an ASCII map) into a level file
// in the game's keyword format. Needs no SDL: it only reads and writes text.
#pragma once

#include <string>
#include <vector>

namespace levelc {

// Limits of the game's level format.
constexpr int LEVEL_COLUMNS = 400;
constexpr int LEVEL_ROWS = 100;
constexpr int TILE = 40;
constexpr int MAX_TEXTURE = 90;
constexpr int ENTRY_COUNT = 5;         // START and EXIT indices 0 to 4
constexpr int OBJECT_LIST_CAPACITY = 200;
constexpr int BIG_WALKER_CAPACITY = 5;
constexpr int FIRE_CAPACITY = 300;
constexpr int MAX_HAMMERS = 30;
constexpr int PATH_LIMIT = 99;         // characters in a path
constexpr int LINE_LIMIT = 669;        // characters in a line the game still reads
constexpr int TIP_WORDS = 7;
constexpr int HERO_HEIGHT = 42;        // small hero; a start puts his feet on the cell's bottom edge
constexpr int CASTLE_HEIGHT = 360;

// The moving floors: these texture numbers push the hero whatever picture they hold.
constexpr int PUSH_LEFT_TEXTURE = 32;
constexpr int PUSH_RIGHT_TEXTURE = 33;

// A tile with variants (cracks, stones, moss): where a level places the tile, its cells show the
// tile itself or one of the variants, chosen by the cell's position.
struct TileFamily {
  std::string tile;
  std::vector<std::string> variants;
};
const std::vector<TileFamily>& tileFamilies();

// Which member of a family of `members` pictures the cell (column, row) shows, by a fixed hash
// of the position: 0, the tile itself, on about half the cells; 1 to members - 1 on the rest.
int familyMemberAt(int column, int row, int members);

struct Diagnostic {
  int line = 0;  // line of the source, 0 when it concerns the whole file
  std::string message;
};

struct Result {
  bool ok = false;
  std::string output;                  // the level file, when ok
  std::vector<Diagnostic> diagnostics; // every broken rule, in source order
};

// source: the text of the level source; gamePath: the path the game loads the compiled level
// by ("data/levels/1/main"), used for the default RESTART line and the unused exits.
Result compileLevel(const std::string& source, const std::string& gamePath);

// "file:line: message" for each diagnostic.
std::string formatDiagnostics(const std::string& fileName, const std::vector<Diagnostic>& diagnostics);

}  // namespace levelc
