// The frame costs side by side: the bare frame (fill and flip), runFrame on a typical level, on
// the test lab level and on the synthetic stress level, creating a full level, and the whole start-up; each also as a multiple of
// the bare frame. Headless: dummy drivers and virtual time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "frontend/menu.h"
#include "headless.h"
#include "level/level.h"
#include "scenes.h"
#include "shell/assets.h"
#include "shell/clock.h"
#include "shell/frame.h"
#include "shell/gamestate.h"

namespace {

constexpr const char* BARE_FRAME = "bare frame";
constexpr int TYPICAL_FRAMES_PER_LOAD = 300;
constexpr int STRESS_FRAMES_PER_LOAD = 100;
constexpr int LAB_FRAMES_PER_LOAD = 300;
constexpr int STARTUP_RUNS = 5;
constexpr int CREATE_RUNS = 10;
// The frame costs swing with the host: each is taken several times, interleaved, and the median kept.
constexpr int FRAME_REPETITIONS = 9;

void bareFrame(benchmark::State& state) {
  for (auto _ : state) {
    SDL_FillRect(GameState.screen, nullptr, 0);
    flipScreen();
  }
}

void playScene(benchmark::State& state, cScene& scene) {
  for (auto _ : state) {
    if (scene.loadDue()) {
      state.PauseTiming();
      scene.load();
      state.ResumeTiming();
    }
    scene.frame();
  }
}

void createLevel(benchmark::State& state, const std::string& path) {
  for (auto _ : state) GameState.level->create(path.c_str(), 0);
}

// Start-up objects live for the whole run, so each run leaves its own set behind; a few runs only.
void startUp(benchmark::State& state) {
  for (auto _ : state) {
    initMenu();
    loadAssets();
  }
}

// The console table with one more column: each benchmark's CPU time over the bare frame's.
// An output stream onto a C stream, for the report.
class cFileBuffer : public std::streambuf {
 public:
  explicit cFileBuffer(FILE* file) : target(file) {}

 protected:
  int overflow(int c) override { return c == EOF ? 0 : std::fputc(c, target); }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(text, 1, static_cast<size_t>(n), target));
  }

 private:
  FILE* target;
};

// Runs are held back to the end, since interleaved repetitions finish in any order. A repeated
// benchmark shows as its median with the spread of its runs (standard deviation over the mean);
// each row also as a multiple of the bare frame's median.
class cRatioReporter : public benchmark::ConsoleReporter {
 public:
  cRatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override { held.insert(held.end(), runs.begin(), runs.end()); }
  void Finalize() override {
    std::map<std::string, double> spreads;
    double bareTime = 0;
    for (const Run& run : held) {
      if (run.aggregate_name == "cv") spreads[run.run_name.function_name] = run.cpu_accumulated_time * 100.0;
      if (run.run_name.function_name == BARE_FRAME && run.aggregate_name == "median")
        bareTime = run.GetAdjustedCPUTime();
    }
    std::vector<Run> shown;
    for (const Run& run : held) {
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
      Run row = run;
      row.counters["spread_%"] = benchmark::Counter(spreads[run.run_name.function_name]);
      row.counters["x_bare"] = benchmark::Counter(bareTime > 0 ? run.GetAdjustedCPUTime() / bareTime : 0.0);
      shown.push_back(row);
    }
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Run& a, const Run& b) { return a.family_index < b.family_index; });
    ConsoleReporter::ReportRuns(shown);
    ConsoleReporter::Finalize();
  }

 private:
  std::vector<Run> held;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  FILE* report = silenceGameLog();
  if (!startGame()) return 1;
  clockUseVirtual(true);
  const std::string dir = makeScratchDir();
  cScene typical(TYPICAL_LEVEL, TYPICAL_FRAMES_PER_LOAD, false);
  cScene lab(LAB_LEVEL, LAB_FRAMES_PER_LOAD, false, LAB_START, LAB_HERO_X);
  cScene stress(writeStressLevel(dir), STRESS_FRAMES_PER_LOAD, true);
  const std::string full = writeFullLevel(dir);

  for (benchmark::internal::Benchmark* frame :
       {benchmark::RegisterBenchmark(BARE_FRAME, bareFrame),
        benchmark::RegisterBenchmark("runFrame typical level", [&](benchmark::State& s) { playScene(s, typical); }),
        benchmark::RegisterBenchmark("runFrame lab level", [&](benchmark::State& s) { playScene(s, lab); }),
        benchmark::RegisterBenchmark("runFrame stress level",
                                     [&](benchmark::State& s) { playScene(s, stress); })})
    frame->Unit(benchmark::kMillisecond)->Repetitions(FRAME_REPETITIONS)->ReportAggregatesOnly(true);
  benchmark::RegisterBenchmark("cLevel::create full level", [&](benchmark::State& s) { createLevel(s, full); })
      ->Unit(benchmark::kMillisecond)
      ->Iterations(CREATE_RUNS);
  benchmark::RegisterBenchmark("start-up (loadAssets)", startUp)->Unit(benchmark::kMillisecond)->Iterations(STARTUP_RUNS);

  cFileBuffer buffer(report);
  std::ostream out(&buffer);
  cRatioReporter reporter;
  reporter.SetOutputStream(&out);
  reporter.SetErrorStream(&out);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(dir);
  return 0;
}
