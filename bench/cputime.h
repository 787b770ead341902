// Process CPU time (every thread, so the audio mixer counts too) against wall time.
#pragma once

#include <sys/resource.h>

#include <chrono>

class cCpuMeter {
 public:
  cCpuMeter() : wallStart(std::chrono::steady_clock::now()), cpuStart(cpuSeconds()) {}
  double wallSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  }
  // CPU used since construction, as a percentage of one core.
  double percentOfOneCore() const { return 100.0 * (cpuSeconds() - cpuStart) / wallSeconds(); }

 private:
  static double cpuSeconds() {
    rusage usage = {};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  std::chrono::steady_clock::time_point wallStart;
  double cpuStart;
};
