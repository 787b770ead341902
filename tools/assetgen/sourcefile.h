// Line reader for the text sources in assets/: tokens split at blanks, '#' lines are comments.
#pragma once

#include <string>
#include <vector>

class cSourceFile {
 public:
  explicit cSourceFile(const std::string& path);

  bool opened() const { return ok; }
  // Next non-empty, non-comment line split into tokens; false at the end of the file.
  bool nextTokens(std::vector<std::string>& tokens);
  // Next line exactly as written (for grids and text blocks); false at the end of the file.
  bool nextRaw(std::string& line);
  // Reports a problem with the current line and remembers that the source is broken.
  void complain(const std::string& message);
  int errors() const { return errorCount; }
  const std::string& name() const { return fileName; }

 private:
  std::string fileName;
  std::vector<std::string> lines;
  size_t next = 0;
  int errorCount = 0;
  bool ok = false;
};

std::vector<std::string> splitTokens(const std::string& line);
// Reads a number token; complains and gives fallback when it is not one.
double numberToken(cSourceFile& file, const std::vector<std::string>& tokens, size_t index, double fallback = 0);
