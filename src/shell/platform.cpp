/*
 * Gathers the system services the game needs: INI-style profiles, guarded file access, the
 * executable's path, a handler for a lost display, a clock and console colours. A profile change
 * reads the whole file into lines, edits them in memory and writes everything back through
 * replaceFileContents. Reading goes through openRegularFile, so pipes and devices are turned away
 * in one place. The display handler is the only state kept between calls.
 */
#include "shell/platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::string trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// A profile file's lines with the layout it came in: a UTF-8 byte-order mark before the first line
// and the line end it uses (LF, CRLF or a lone CR), so that a rewrite keeps both.
struct tProfileText {
  // Lines are held without their line ends; writeProfile puts lineEnd after each one, the last
  // included.
  std::vector<std::string> lines;
  bool byteOrderMark = false;
  std::string lineEnd = "\n";
};

bool readWholeFile(const char* path, std::string& text) {
  std::FILE* file = openRegularFile(path);
  if (!file) return false;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, got);
  std::fclose(file);
  return true;
}

bool readProfile(const char* path, tProfileText& profile) {
  std::string text;
  if (!readWholeFile(path, text)) return false;
  size_t at = 0;
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    profile.byteOrderMark = true;
    at = 3;
  }
  bool endSeen = false;
  while (at < text.size()) {
    const size_t end = text.find_first_of("\r\n", at);
    if (end == std::string::npos) {
      profile.lines.push_back(text.substr(at));
      break;
    }
    profile.lines.push_back(text.substr(at, end - at));
    // CRLF counts as one end, otherwise each CRLF line would be followed by an empty one. The
    // first end found sets the style for the whole file, so a file with mixed ends is rewritten
    // with one kind.
    const size_t endLength = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
    if (!endSeen) profile.lineEnd = text.substr(end, endLength);
    endSeen = true;
    at = end + endLength;
  }
  return true;
}

void (*displayLostHandler)() = nullptr;

// Xlib's I/O error handler: called once the display connection is gone; it must not return.
int handleDisplayIoError(void*) {
  if (displayLostHandler) displayLostHandler();
  // Reached when no handler is set or the handler returns. _exit skips the exit handlers, which
  // might still use the dead connection.
  _exit(1);
}

// Blanks around and inside the brackets are dropped: " [ Video ] " has the name "Video".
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

bool profileGetText(const char* section, const char* key, const char* path, std::string* text) {
  tProfileText profile;
  if (!readProfile(path, profile)) return false;
  bool inSection = false;
  for (const std::string& line : profile.lines) {
    std::string name;
    if (isSectionLine(line, &name)) {
      inSection = sameName(name, section);
      continue;
    }
    // keyOf is empty for a line without '=', so with a non-empty key the find below succeeds. The
    // value starts after the first '=': a=b=c gives "b=c".
    if (!inSection || !sameName(keyOf(line), key)) continue;
    *text = trim(line.substr(line.find('=') + 1));
    return true;
  }
  return false;
}

// Accepts one sign at most and needs a digit next; text after the digits is ignored. "-5" gives -5
// and "12abc" gives 12, while "--5" and "+" fail and leave value alone.
bool profileNumber(const std::string& text, int* value) {
  const size_t digits = text.find_first_not_of("+-") == 1 ? 1 : 0;
  if (digits >= text.size() || text[digits] < '0' || text[digits] > '9') return false;
  // Held to the int range: a number too big for it must not wrap round to a small one (or 0).
  const long long number = std::strtoll(text.c_str(), nullptr, 10);
  *value = static_cast<int>(std::clamp<long long>(number, INT_MIN, INT_MAX));
  return true;
}

// The fallback is for a missing file or key only; an entry that is there but is not a number gives
// 0.
int profileGetInt(const char* section, const char* key, int fallback, const char* path) {
  std::string text;
  int value = 0;
  if (!profileGetText(section, key, path, &text)) return fallback;
  return profileNumber(text, &value) ? value : 0;
}

namespace {

// Edits only the first section of that name. profileGetText takes the first match, so an entry
// added here wins over one in a later section of the same name.
void setProfileString(tProfileText& profile, const char* section, const char* key, const char* text) {
  std::vector<std::string>& lines = profile.lines;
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
  if (sectionStart < 0) {
    lines.push_back(std::string("[") + section + "]");
    lines.push_back(entry);
    return;
  }
  // The whole line is replaced, so spaces around the old '=' are not kept.
  for (int i = sectionStart + 1; i < sectionEnd; ++i) {
    if (sameName(keyOf(lines[i]), key)) {
      lines[i] = entry;
      return;
    }
  }
  // After the section's last non-empty line, so a blank separator line stays below it.
  int insertAt = sectionEnd;
  while (insertAt > sectionStart + 1 && trim(lines[insertAt - 1]).empty()) --insertAt;
  // With the lines [A], x=1, blank, [B], the section ends at index 3, the blank moves the place
  // back to 2, and the entry lands right after x=1.
  lines.insert(lines.begin() + insertAt, entry);
}

bool writeProfile(const char* path, const tProfileText& profile) {
  std::string text = profile.byteOrderMark ? "\xEF\xBB\xBF" : "";
  for (const std::string& line : profile.lines) text += line + profile.lineEnd;
  return replaceFileContents(path, text.data(), text.size());
}

}  // namespace

bool profileWriteString(const char* section, const char* key, const char* text, const char* path) {
  return profileWriteStrings(section, &key, &text, 1, path);
}

bool profileWriteStrings(const char* section, const char* const keys[], const char* const texts[], int count,
                         const char* path) {
  tProfileText profile;
  // A missing file leaves the profile empty, and the write then creates it with just these
  // entries.
  readProfile(path, profile);
  // All entries go into one rewrite, so they are stored together or not at all.
  for (int i = 0; i < count; ++i) setProfileString(profile, section, keys[i], texts[i]);
  return writeProfile(path, profile);
}

std::FILE* openRegularFile(const char* path) {
  // Non-blocking, so that opening a named pipe without a writer does not wait; fstat then tells.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    std::printf("%s is not a regular file: not read\n", path);
    return nullptr;
  }
  // Non-blocking mode was wanted for the open alone; reads through the stream should wait as
  // usual.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = fdopen(fd, "rb");
  // fdopen takes over the descriptor only on success, so on failure it has to be closed here.
  if (!file) close(fd);
  return file;
}

bool regularFileOrReport(const char* path) {
  std::FILE* file = openRegularFile(path);
  if (!file) return false;
  std::fclose(file);
  return true;
}

// Writes a temporary file beside the target and renames it into place, so a reader finds the old
// contents or the new, not a half-written file. Up to the rename, a failure leaves the target as
// it was.
bool replaceFileContents(const char* path, const char* bytes, size_t size) {
  struct stat old;
  const bool exists = lstat(path, &old) == 0 && stat(path, &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    std::printf("%s is not a regular file: left as it is\n", path);
    return false;
  }
  // The rename needs write permission on the folder, not on the file, so a read-only file would be
  // replaced without this check. The mode bits are tested too because access lets root through.
  if (exists && ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || access(path, W_OK) != 0)) {
    std::printf("%s may not be written: left as it is, its new values are lost\n", path);
    return false;
  }
  std::string temporary = std::string(path) + ".XXXXXX";
  // mkstemp creates the name exclusively: a link planted there makes it pick another name.
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return false;
  mode_t mode = 0;
  if (exists) {
    mode = old.st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file the mode 0644; mkstemp's own mode would keep it private to its owner.
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool written = fchmod(fd, mode) == 0;
  size_t done = 0;
  while (written && done < size) {
    // write may take fewer bytes than asked, so the loop carries on from where it stopped.
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n <= 0) written = false;
    else done += static_cast<size_t>(n);
  }
  // close comes first in the condition so that it also runs after a failed write; it can report a
  // late write error itself.
  written = close(fd) == 0 && written;
  if (written && std::rename(temporary.c_str(), path) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

std::string ownExecutablePath() {
  std::vector<char> buffer(4096);
  ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (length <= 0) return "";
  // readlink adds no terminator, so the string is built from the returned length.
  return std::string(buffer.data(), static_cast<size_t>(length));
}

void onDisplayLost(void (*lost)()) {
  // Only when the video driver has already loaded Xlib: the game itself does not link it.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  // Called before the video driver has loaded Xlib, this does nothing, so it belongs after the
  // video start.
  if (!xlib) return;
  using IoErrorHandler = int (*)(void*);
  using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  if (setHandler) {
    // Set before the Xlib handler is installed, so the handler finds it from its first call.
    displayLostHandler = lost;
    setHandler(handleDisplayIoError);
  }
  // Gives back only the reference taken by dlopen above; the driver's own keeps the library
  // loaded.
  dlclose(xlib);
}

// Counts nanoseconds on a clock that does not jump when the system time is changed. Only
// differences mean anything: divided by perfFrequency they are seconds, so 16000000 is 0.016 s.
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
  // Foreground 12 is bright red: 90 + 1 = 91. Background 1 is blue: 40 + 4 = 44. Together they
  // give "\033[91;44m".
  int fg = (foreground & 8 ? 90 : 30) + ansi(foreground);
  int bg = (background & 8 ? 100 : 40) + ansi(background);
  return "\033[" + std::to_string(fg) + ";" + std::to_string(bg) + "m";
}

void setConsoleColor(int foreground, int background) {
  // Keeps escape sequences out of output sent to a file or a pipe.
  if (!isatty(STDOUT_FILENO)) return;
  std::fputs(consoleColorSequence(foreground, background).c_str(), stdout);
  std::fflush(stdout);
}
