/*
 * Writes generated files below one root folder, creating folders as needed. A picture that was
 * written is also kept in memory for the contact sheet, while a failed write is reported and
 * counted.
 */
#include "datatree.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string cDataTree::prepare(const std::string& relative) const {
  fs::path full = fs::path(root) / relative;
  fs::create_directories(full.parent_path());
  return full.string();
}

bool cDataTree::writePicture(const std::string& relative, const cCanvas& picture) {
  std::string full = prepare(relative);
  // The ending is matched exactly and tested first, so a ".jpg" is written as JPEG even in an
  // Alpha tree.
  bool ok = endsWith(relative, ".jpg")                 ? picture.writeJpeg(full, 92)
            : transparency == tTransparency::Alpha ? picture.writePngWithAlpha(full)
                                                   : picture.writePng(full);
  if (!ok) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
    ++failed;
    return false;
  }
  // Stores a copy, so the caller may go on painting its canvas.
  written.emplace_back(relative, picture);
  return true;
}

bool cDataTree::writeBytes(const std::string& relative, const std::vector<unsigned char>& bytes) {
  std::string full = prepare(relative);
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that could not be opened leaves the stream failed too.
  if (!out) {
    std::fprintf(stderr, "assetgen: cannot write %s\n", full.c_str());
    ++failed;
    return false;
  }
  return true;
}
