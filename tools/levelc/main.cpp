// levelc SOURCE OUTPUT GAMEPATH: compiles one level source into the level file OUTPUT, which the
// game loads as GAMEPATH. Every broken rule is reported as "file:line: message"; status 1 then.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "levelcompiler.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Written beside the target and renamed over it, so a failed build never leaves half a level.
bool writeFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !(out << text)) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: levelc SOURCE OUTPUT GAMEPATH\n";
    return 2;
  }
  std::string sourcePath = argv[1], outputPath = argv[2], gamePath = argv[3];
  if (static_cast<int>(gamePath.size()) > levelc::PATH_LIMIT) {
    std::cerr << sourcePath << ":0: the level's own path is longer than " << levelc::PATH_LIMIT << " characters\n";
    return 1;
  }
  std::string source;
  if (!readFile(sourcePath, source)) {
    std::cerr << sourcePath << ":0: cannot read the source\n";
    return 1;
  }
  levelc::Result result = levelc::compileLevel(source, gamePath);
  if (!result.ok) {
    std::cerr << levelc::formatDiagnostics(sourcePath, result.diagnostics);
    return 1;
  }
  if (!writeFile(outputPath, result.output)) {
    std::cerr << outputPath << ":0: cannot write the level file\n";
    return 1;
  }
  return 0;
}
