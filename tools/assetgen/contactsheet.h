// One PNG showing every picture of the data tree with its name and size, for review.
#pragma once

#include <string>

#include "datatree.h"
#include "screenpainter.h"

class cContactSheet {
 public:
  cContactSheet(const cDataTree& tree, cScreenPainter& text) : pictures(tree), painter(text) {}
  bool write(const std::string& path);

 private:
  const cDataTree& pictures;
  cScreenPainter& painter;
};
