/*
 * Lays the pictures of a data tree out in rows on one sheet and writes it as a PNG. A first pass
 * measures each picture and its two labels and fixes the cell's place, because the sheet's height
 * is known only once the last row is filled. A second pass paints a chequered backing, the picture
 * and the labels. The cells point into the tree's own pictures, so the tree must not change in
 * between.
 */
#include "contactsheet.h"

#include <algorithm>

namespace {

constexpr int SHEET_W = 1400;
constexpr int GAP = 12;
constexpr int LABEL_H = 26;
constexpr int LABEL_SIZE = 10;
constexpr int MIN_CELL_W = 40;
// Big pictures are shown at half size so that the sheet stays readable.
constexpr int HALVE_ABOVE = 300;

// The squares are 8 pixels wide and show through wherever the picture drawn on top is transparent.
void checker(cCanvas& c, int x, int y, int w, int h) {
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      c.set(x + xx, y + yy, ((xx / 8 + yy / 8) % 2) ? Rgb{92, 96, 108} : Rgb{72, 76, 88});
}

void drawHalved(cCanvas& sheet, const cCanvas& p, int x, int y) {
  for (int yy = 0; yy < p.height() / 2; ++yy)
    for (int xx = 0; xx < p.width() / 2; ++xx) {
      // Takes every second pixel instead of averaging, so MAGENTA stays exact and never tints an
      // edge. An odd last row or column is dropped: 301 wide becomes 150.
      Rgb c = p.get(xx * 2, yy * 2);
      if (!(c == MAGENTA)) sheet.set(x + xx, y + yy, c);
    }
}

}  // namespace

namespace {

struct Label {
  std::string name, folder;
};

Label labelOf(const std::string& path, const cCanvas& p) {
  size_t slash = path.rfind('/');
  std::string shortName = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash);
  // "gfx/tiles" is shown as "tiles"; a bare "gfx" has no slash after it and stays.
  if (folder.rfind("gfx/", 0) == 0) folder = folder.substr(4);
  return {shortName + " " + std::to_string(p.width()) + "x" + std::to_string(p.height()), folder};
}

}  // namespace

bool cContactSheet::write(const std::string& path) {
  struct Cell { const cCanvas* picture; Label label; int x, y, w, h; };
  std::vector<Cell> cells;
  int x = GAP, y = GAP, rowH = 0;
  for (const auto& entry : pictures.pictures()) {
    const cCanvas& p = entry.second;
    bool halve = p.width() > HALVE_ABOVE;
    Label label = labelOf(entry.first, p);
    // A cell is as wide as its picture or its labels, whichever is wider: no label runs into
    // the next column.
    int nameW, folderW, textH;
    // Called for the widths alone; the sizes must match those given to drawText below.
    painter.textMask(label.name, LABEL_SIZE, nameW, textH);
    painter.textMask(label.folder, LABEL_SIZE - 1, folderW, textH);
    int w = std::max({halve ? p.width() / 2 : p.width(), nameW, folderW, MIN_CELL_W});
    int h = (halve ? p.height() / 2 : p.height()) + LABEL_H;
    if (x + w + GAP > SHEET_W) {
      x = GAP;
      y += rowH + GAP;
      rowH = 0;
    }
    cells.push_back({&p, label, x, y, w, h});
    x += w + GAP;
    rowH = std::max(rowH, h);
  }
  // y is still the top of the last row, so its height is added here.
  cCanvas sheet(SHEET_W, y + rowH + GAP, {40, 42, 52});
  for (const Cell& cell : cells) {
    const cCanvas& p = *cell.picture;
    bool halve = p.width() > HALVE_ABOVE;
    int pw = halve ? p.width() / 2 : p.width(), ph = halve ? p.height() / 2 : p.height();
    checker(sheet, cell.x, cell.y, pw, ph);
    if (halve) drawHalved(sheet, p, cell.x, cell.y);
    else sheet.draw(p, cell.x, cell.y);
    painter.drawText(sheet, cell.label.name, cell.x, cell.y + ph + 1, LABEL_SIZE, {235, 235, 240}, false);
    painter.drawText(sheet, cell.label.folder, cell.x, cell.y + ph + 13, LABEL_SIZE - 1, {150, 190, 230}, false);
  }
  return sheet.writePng(path);
}
