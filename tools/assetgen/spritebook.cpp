/*
 * Draws pictures from character grids and derives further ones from them. build sends each line to
 * a reader or a derive method, and keep both stores and writes the result. Mirror and rotate work
 * on finished pictures in made, while recolor draws again from the grid in sprites, so it accepts
 * only paths that came from sprite or recolor. A source must appear before the lines that use it,
 * and palettes, grids and pictures stay known across several build calls.
 */
#include "spritebook.h"

#include <algorithm>

int cSpriteBook::build(const std::string& path) {
  cSourceFile file(path);
  std::vector<std::string> tokens;
  while (file.nextTokens(tokens)) {
    const std::string& word = tokens[0];
    if (word == "palette" && tokens.size() >= 2) readPalette(file, tokens[1]);
    else if (word == "sprite") readSprite(file, tokens);
    else if (word == "mirror") deriveMirror(file, tokens);
    else if (word == "recolor") deriveRecolor(file, tokens);
    else if (word == "rotate") deriveRotation(file, tokens);
    else file.complain("unknown line: " + word);
  }
  return file.errors();
}

void cSpriteBook::readPalette(cSourceFile& file, const std::string& name) {
  // Using a known name again reopens that palette: new characters are added and repeated ones
  // replaced.
  Palette& palette = palettes[name];
  std::vector<std::string> tokens;
  while (file.nextTokens(tokens)) {
    if (tokens[0] == "end") return;
    if (tokens[0].size() != 1 || tokens.size() < 4) {
      file.complain("palette lines are: <char> r g b");
      continue;
    }
    Rgb c = {static_cast<uint8_t>(numberToken(file, tokens, 1)), static_cast<uint8_t>(numberToken(file, tokens, 2)),
             static_cast<uint8_t>(numberToken(file, tokens, 3))};
    palette[tokens[0][0]] = c;
  }
  // Without "end" the loop has read the rest of the file as palette lines.
  file.complain("palette without end");
}

void cSpriteBook::readSprite(cSourceFile& file, const std::vector<std::string>& tokens) {
  if (tokens.size() < 4) {
    file.complain("sprite needs a path, a width and a height");
    return;
  }
  Sprite sprite;
  sprite.width = static_cast<int>(numberToken(file, tokens, 2));
  sprite.height = static_cast<int>(numberToken(file, tokens, 3));
  for (size_t i = 4; i < tokens.size(); ++i) {
    // The check on i + 1 sends an option without its value to the complaint at the bottom.
    if (tokens[i] == "scale" && i + 1 < tokens.size()) sprite.scale = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "palette" && i + 1 < tokens.size()) sprite.palette = tokens[++i];
    else if (tokens[i] == "at" && i + 2 < tokens.size()) {
      sprite.x = static_cast<int>(numberToken(file, tokens, ++i));
      sprite.y = static_cast<int>(numberToken(file, tokens, ++i));
    } else file.complain("unknown sprite option: " + tokens[i]);
  }
  std::string row;
  bool closed = false;
  // Rows are read raw because '#' may be a colour character, and nextTokens would drop a row
  // starting with it.
  while (file.nextRaw(row)) {
    std::vector<std::string> words = splitTokens(row);
    if (words.size() == 1 && words[0] == "end") {
      closed = true;
      break;
    }
    if (words.empty()) continue;
    // Only the first word counts, so a grid row can't contain blanks; '.' marks the empty cells.
    sprite.grid.push_back(words[0]);
  }
  if (!closed) file.complain("sprite without end");
  // The recipe is stored for recolor and the finished picture, through keep, for mirror and
  // rotate.
  sprites[tokens[1]] = sprite;
  keep(tokens[1], render(file, sprite));
}

cCanvas cSpriteBook::render(cSourceFile& file, const Sprite& sprite) {
  cCanvas picture(sprite.width, sprite.height);
  auto found = palettes.find(sprite.palette);
  if (found == palettes.end()) {
    // The blank picture is still kept and written, but the error count tells of it.
    file.complain("unknown palette: " + sprite.palette);
    return picture;
  }
  const Palette& palette = found->second;
  int gridW = 0;
  for (const std::string& row : sprite.grid) gridW = std::max(gridW, static_cast<int>(row.size()));
  int gridH = static_cast<int>(sprite.grid.size());
  // A negative position means "not given". A grid 16 wide and 20 high at scale 2 in a 40 x 48
  // picture gets left = (40 - 32) / 2 = 4 and top = 48 - 40 = 8.
  int left = sprite.x >= 0 ? sprite.x : (sprite.width - gridW * sprite.scale) / 2;
  int top = sprite.y >= 0 ? sprite.y : sprite.height - gridH * sprite.scale;
  if (left < 0 || top < 0 || left + gridW * sprite.scale > sprite.width || top + gridH * sprite.scale > sprite.height)
    file.complain("grid does not fit the picture");
  for (int gy = 0; gy < gridH; ++gy)
    for (int gx = 0; gx < static_cast<int>(sprite.grid[gy].size()); ++gx) {
      char ch = sprite.grid[gy][gx];
      if (ch == '.') continue;
      auto colour = palette.find(ch);
      if (colour == palette.end()) {
        file.complain(std::string("colour not in palette: ") + ch);
        continue;
      }
      picture.fillRect(left + gx * sprite.scale, top + gy * sprite.scale, sprite.scale, sprite.scale, colour->second);
    }
  return picture;
}

void cSpriteBook::keep(const std::string& path, const cCanvas& picture) {
  made[path] = picture;
  out.writePicture(path, picture);
}

void cSpriteBook::deriveMirror(cSourceFile& file, const std::vector<std::string>& tokens) {
  if (tokens.size() < 4 || tokens[2] != "from" || !made.count(tokens[3])) {
    file.complain("mirror PATH from KNOWN-PATH");
    return;
  }
  // made has been checked for the path above, so [] finds an entry and doesn't insert an empty
  // one.
  keep(tokens[1], made[tokens[3]].mirrored());
}

void cSpriteBook::deriveRecolor(cSourceFile& file, const std::vector<std::string>& tokens) {
  if (tokens.size() < 6 || tokens[2] != "from" || tokens[4] != "palette" || !sprites.count(tokens[3])) {
    file.complain("recolor PATH from KNOWN-SPRITE palette NAME");
    return;
  }
  // Works on a copy, so the source keeps its palette and size. A position given with "at" is
  // carried over, even when the size changes.
  Sprite sprite = sprites[tokens[3]];
  sprite.palette = tokens[5];
  for (size_t i = 6; i < tokens.size(); ++i) {
    if (tokens[i] == "scale" && i + 1 < tokens.size()) sprite.scale = static_cast<int>(numberToken(file, tokens, ++i));
    else if (tokens[i] == "size" && i + 2 < tokens.size()) {
      sprite.width = static_cast<int>(numberToken(file, tokens, ++i));
      sprite.height = static_cast<int>(numberToken(file, tokens, ++i));
    } else file.complain("unknown recolor option: " + tokens[i]);
  }
  // Stored like a sprite, so a recoloured one can be the source of another recolor.
  sprites[tokens[1]] = sprite;
  keep(tokens[1], render(file, sprite));
}

void cSpriteBook::deriveRotation(cSourceFile& file, const std::vector<std::string>& tokens) {
  if (tokens.size() < 5 || tokens[2] != "from" || !made.count(tokens[3])) {
    file.complain("rotate PATH from KNOWN-PATH QUARTERS");
    return;
  }
  keep(tokens[1], made[tokens[3]].rotatedQuarter(static_cast<int>(numberToken(file, tokens, 4))));
}
