#include "shell/platform.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Reads the file as lines without their line ends (LF or CRLF).
bool readLines(const char* path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return true;
}

void (*displayLostHandler)() = nullptr;

// Xlib's I/O error handler: called once the display connection is gone; it must not return.
int handleDisplayIoError(void*) {
  if (displayLostHandler) displayLostHandler();
  _exit(1);
}

bool isSectionLine(const std::string& line, std::string* name) {
  std::string t = trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  if (name) *name = trim(t.substr(1, t.size() - 2));
  return true;
}

bool sameName(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// The key of a key=value line, or empty.
std::string keyOf(const std::string& line) {
  size_t eq = line.find('=');
  if (eq == std::string::npos) return "";
  return trim(line.substr(0, eq));
}

}  // namespace

int profileGetInt(const char* section, const char* key, int fallback, const char* path) {
  std::vector<std::string> lines;
  if (!readLines(path, lines)) return fallback;
  bool inSection = false;
  for (const std::string& line : lines) {
    std::string name;
    if (isSectionLine(line, &name)) {
      inSection = sameName(name, section);
      continue;
    }
    if (!inSection || !sameName(keyOf(line), key)) continue;
    std::string value = trim(line.substr(line.find('=') + 1));
    // Held to the int range: a number too big for it must not wrap round to a small one (or 0).
    const long long number = std::strtoll(value.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
  }
  return fallback;
}

bool profileWriteString(const char* section, const char* key, const char* text, const char* path) {
  std::vector<std::string> lines;
  readLines(path, lines);
  const std::string entry = std::string(key) + "=" + text;

  int sectionStart = -1;
  int sectionEnd = static_cast<int>(lines.size());
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    std::string name;
    if (!isSectionLine(lines[i], &name)) continue;
    if (sectionStart >= 0) {
      sectionEnd = i;
      break;
    }
    if (sameName(name, section)) sectionStart = i;
  }

  bool written = false;
  if (sectionStart >= 0) {
    for (int i = sectionStart + 1; i < sectionEnd; ++i) {
      if (sameName(keyOf(lines[i]), key)) {
        lines[i] = entry;
        written = true;
        break;
      }
    }
    if (!written) {
      // After the section's last non-empty line, so a blank separator line stays below it.
      int insertAt = sectionEnd;
      while (insertAt > sectionStart + 1 && trim(lines[insertAt - 1]).empty()) --insertAt;
      lines.insert(lines.begin() + insertAt, entry);
    }
  } else {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
  }

  std::string temporary = std::string(path) + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    for (const std::string& line : lines) out << line << '\n';
    out.flush();
    if (!out) {
      out.close();
      std::remove(temporary.c_str());
      return false;
    }
  }
  if (std::rename(temporary.c_str(), path) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::string ownExecutablePath() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "";
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void onDisplayLost(void (*lost)()) {
  // Only when the video driver has already loaded Xlib: the game itself does not link it.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!xlib) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler) {
    displayLostHandler = lost;
    setHandler(handleDisplayIoError);
  }
  dlclose(xlib);
}

uint64_t perfCounter() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}

uint64_t perfFrequency() { return 1000000000ull; }

std::string consoleColorSequence(int foreground, int background) {
  if (foreground < 0 || foreground > 15 || background < 0 || background > 15) return "";
  // Console colour numbers run blue, green, red in bits 0 to 2 and brightness in bit 3;
  // ANSI numbers run red, green, blue.
  auto ansi = [](int colour) { return ((colour & 1) << 2) | (colour & 2) | ((colour & 4) >> 2); };
  int fg = (foreground & 8 ? 90 : 30) + ansi(foreground);
  int bg = (background & 8 ? 100 : 40) + ansi(background);
  return "\033[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void setConsoleColor(int foreground, int background) {
  if (!isatty(STDOUT_FILENO)) return;
  std::fputs(consoleColorSequence(foreground, background).c_str(), stdout);
  std::fflush(stdout);
}
