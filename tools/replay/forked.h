// Work done in a forked copy of the game, so that what it plays leaves this copy as it was.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>
#include <vector>

namespace replay {

// Runs work in a child process and returns the values it puts into the vector (plain values
// only, sent back through a pipe). False when the child could not be made or did not finish.
template <class T, class Work>
bool runForked(Work work, std::vector<T>& values) {
  static_assert(std::is_trivially_copyable_v<T>);
  values.clear();
  int channel[2];
  if (pipe(channel) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    close(channel[0]);
    close(channel[1]);
    return false;
  }
  if (child == 0) {
    close(channel[0]);
    std::vector<T> found;
    work(found);
    const char* bytes = reinterpret_cast<const char*>(found.data());
    size_t left = found.size() * sizeof(T);
    while (left > 0) {
      const ssize_t written = write(channel[1], bytes, left);
      if (written <= 0) _exit(1);
      bytes += written;
      left -= static_cast<size_t>(written);
    }
    _exit(0);
  }
  close(channel[1]);
  std::vector<char> received;
  char buffer[65536];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) received.insert(received.end(), buffer, buffer + got);
  close(channel[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  values.resize(received.size() / sizeof(T));
  std::copy(received.begin(), received.begin() + static_cast<long>(values.size() * sizeof(T)),
            reinterpret_cast<char*>(values.data()));
  return true;
}

}  // namespace replay
