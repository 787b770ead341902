// The generated data tree: writes pictures and files under data/ and remembers every picture
// for the contact sheet.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "canvas.h"

class cDataTree {
 public:
  // Pictures keep the game's transparent colour, or turn it into alpha (for the desktop's icons).
  enum class tTransparency { ColourKey, Alpha };
  explicit cDataTree(std::string dataDir, tTransparency kind = tTransparency::ColourKey)
      : root(std::move(dataDir)), transparency(kind) {}

  // Writes a picture at a path relative to data/: JPEG for ".jpg", PNG content for anything
  // else (also files without an extension). Returns false when it cannot be written.
  bool writePicture(const std::string& relative, const cCanvas& picture);
  bool writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes);
  // Full path of a file of the tree, creating its folder.
  std::string prepare(const std::string& relative) const;

  const std::vector<std::pair<std::string, cCanvas>>& pictures() const { return written; }
  int failures() const { return failed; }

 private:
  std::string root;
  tTransparency transparency;
  std::vector<std::pair<std::string, cCanvas>> written;
  int failed = 0;
};
