// assetgen: renders every picture, sound effect and tune of the game from the text sources.
// Usage: assetgen ASSETS_DIR DATA_DIR FONT CONTACT_SHEET
//        assetgen icons SOURCE ICON_DIR
// The sources are read in the order of ASSETS_DIR/index.txt. The second form paints the desktop's
// icons from one sprite source into ICON_DIR, with real transparency.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "contactsheet.h"
#include "datatree.h"
#include "midisong.h"
#include "scenepainter.h"
#include "screenpainter.h"
#include "soundsynth.h"
#include "sourcefile.h"
#include "spritebook.h"
#include "tilepainter.h"

namespace {

// Runs the index from top to bottom, with one builder per source kind, all writing into the same
// tree. A bad line is reported and skipped, so one run shows the errors of every source; the total
// joins the builders' counts with the index's own.
int buildAll(const std::string& assets, cDataTree& tree, cScreenPainter& screens) {
  cSpriteBook sprites(tree);
  cTilePainter tiles(tree);
  cScenePainter scenes(tree);
  cSoundSynth sounds(tree);
  cMidiSong songs(tree);
  cSourceFile index(assets + "/index.txt");
  int errors = 0;
  std::vector<std::string> t;
  while (index.nextTokens(t)) {
    if (t.size() < 2) {
      index.complain("index lines are: KIND SOURCE [TARGET]");
      continue;
    }
    std::string source = assets + "/" + t[1];
    if (t[0] == "sprites") errors += sprites.build(source);
    else if (t[0] == "tiles") errors += tiles.build(source);
    else if (t[0] == "scenes") errors += scenes.build(source);
    else if (t[0] == "screens") errors += screens.build(source);
    else if (t[0] == "sounds") errors += sounds.build(source);
    else if (t[0] == "song" && t.size() >= 3) errors += songs.build(source, t[2]);
    else index.complain("unknown source kind: " + t[0]);
  }
  return errors + index.errors();
}

int buildIcons(const std::string& source, const std::string& iconDir) {
  cDataTree tree(iconDir, cDataTree::tTransparency::Alpha);
  cSpriteBook icons(tree);
  const int errors = icons.build(source) + tree.failures();
  std::printf("assetgen: %zu icons written, %d errors\n", tree.pictures().size(), errors);
  // A source that yields no icon at all also counts as a failure.
  return errors == 0 && !tree.pictures().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the argument count test, which accepts only the five-argument form.
  if (argc == 4 && std::string(argv[1]) == "icons") return buildIcons(argv[2], argv[3]);
  if (argc != 5) {
    std::fprintf(stderr, "usage: assetgen ASSETS_DIR DATA_DIR FONT CONTACT_SHEET\n"
                         "       assetgen icons SOURCE ICON_DIR\n");
    return 2;
  }
  // SDL picks its drivers while starting, so these must be set before SDL_Init. The dummy ones let
  // the tool run without a display or sound card.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "assetgen: SDL start failed: %s\n", SDL_GetError());
    return 1;
  }
  int errors = 0;
  {
    // The block ends the life of the tree and painters before TTF_Quit, so whatever they hold from
    // SDL_ttf is released while it still runs.
    cDataTree tree(argv[2]);
    cScreenPainter screens(tree, argv[3]);
    errors = buildAll(argv[1], tree, screens);
    cContactSheet sheet(tree, screens);
    // The sheet bypasses the tree, so tree.failures() does not include it and it is counted here.
    if (!sheet.write(argv[4])) {
      std::fprintf(stderr, "assetgen: cannot write %s\n", argv[4]);
      ++errors;
    }
    errors += tree.failures();
    std::printf("assetgen: %zu pictures written, %d errors\n", tree.pictures().size(), errors);
  }
  TTF_Quit();
  SDL_Quit();
  return errors == 0 ? 0 : 1;
}
