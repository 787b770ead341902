/*
 * Loads a whole text source into memory and hands it out line by line or as tokens. nextTokens and
 * nextRaw share one position, so a reader can switch between them in the middle of a file.
 * Problems are printed and counted, and reading goes on.
 */
#include "sourcefile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

cSourceFile::cSourceFile(const std::string& path) : fileName(path) {
  std::ifstream in(path);
  ok = static_cast<bool>(in);
  if (!ok) {
    std::fprintf(stderr, "assetgen: cannot read %s\n", path.c_str());
    // Counting this as an error makes a reader that finds no lines still report failure.
    errorCount = 1;
    return;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
}

bool cSourceFile::nextRaw(std::string& line) {
  if (next >= lines.size()) return false;
  line = lines[next++];
  return true;
}

bool cSourceFile::nextTokens(std::vector<std::string>& tokens) {
  std::string line;
  while (nextRaw(line)) {
    tokens = splitTokens(line);
    if (tokens.empty() || tokens[0][0] == '#') continue;
    return true;
  }
  return false;
}

void cSourceFile::complain(const std::string& message) {
  // next has already moved past the current line, so it equals that line's number counted from 1.
  std::fprintf(stderr, "%s:%zu: %s\n", fileName.c_str(), next, message.c_str());
  ++errorCount;
}

std::vector<std::string> splitTokens(const std::string& line) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    if (line[i] == '"') {
      size_t end = line.find('"', i + 1);
      // An unclosed quote takes the rest of the line.
      if (end == std::string::npos) end = line.size();
      tokens.push_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back(line.substr(start, i - start));
  }
  return tokens;
}

double numberToken(cSourceFile& file, const std::vector<std::string>& tokens, size_t index, double fallback) {
  if (index >= tokens.size()) {
    file.complain("missing number");
    return fallback;
  }
  char* end = nullptr;
  double v = std::strtod(tokens[index].c_str(), &end);
  // The whole token must be a number, so "12x" is refused.
  if (end == tokens[index].c_str() || *end != '\0') {
    file.complain("not a number: " + tokens[index]);
    return fallback;
  }
  return v;
}
