// The benchmark of a whole run, in process: the maximal input near every
// storage limit of the engine, and the same run at a half and a quarter of
// its sublayers and nodes.
//
//   build/bench/korvu_bench
//
// For each size it runs the engine through the entry point with a state of
// its own (the way the front-end calls IKORVU, again and again in one
// process) and times the phases of the run with the state's phase observer.
// In the same process it measures the floor: writing the same report and plot
// bytes to the same folder (each file opened, written in one piece, closed).
// After Google Benchmark's table it prints the phases of the maximal run, the
// growth with the size (full / half, half / quarter) and, last, the ratio of
// the whole maximal run to the floor.
//
// "writing" is the closing of the report and plot data files: what their
// buffers still hold goes to the files. The records themselves are formatted
// and handed to the buffers inside the phase that computes them.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/entry/entry.h"
#include "engine/model/phase_observer.h"
#include "engine/model/state.h"
#include "korvu/korvu.h"

namespace fs = std::filesystem;
using clock_type = std::chrono::steady_clock;

namespace {

constexpr std::array<const char*, 3> sizes = {"quarter", "half", "full"};

constexpr int phase_count = static_cast<int>(korvu::run_phase::finished);
constexpr std::array<const char*, phase_count> phase_names = {"reading", "echo",       "pass 1",
                                                              "pass 2",  "settlement", "writing"};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder a size runs in: a copy of its input set under the build tree.
fs::path work_folder(const std::string& size) {
  const fs::path folder = fs::path(KORVU_BENCH_WORK) / size;
  fs::create_directories(folder);
  for (const char* name : {"names.dat", "input.dat", "cpt.dat"}) {
    fs::copy_file(fs::path(KORVU_BENCH_INPUTS) / size / name, folder / name,
                  fs::copy_options::overwrite_existing);
  }
  return folder;
}

// The working directory set to a folder for the life of the object: the
// engine reads names.dat from the working directory.
class in_folder {
 public:
  explicit in_folder(const fs::path& folder) : previous_(fs::current_path()) {
    fs::current_path(folder);
  }
  ~in_folder() { fs::current_path(previous_); }
  in_folder(const in_folder&) = delete;
  in_folder& operator=(const in_folder&) = delete;

 private:
  fs::path previous_;
};

// An engine state of its own, as the library's static one, with the console
// kept in a string; a run through the entry point returns its result code.
struct engine_runs {
  std::unique_ptr<korvu::engine_state> state = korvu::make_fresh_state();
  std::string console;

  engine_runs() { state->files.console.capture = &console; }
  std::int32_t run() {
    console.clear();
    return korvu::call_engine(*state, korvu_handshake_first, korvu_handshake_second);
  }
};

// Where each phase of the latest run began.
struct phase_clock {
  std::array<clock_type::time_point, phase_count + 1> start;
  std::array<bool, phase_count + 1> seen;
};

void note_phase(void* context, korvu::run_phase phase) {
  auto& c = *static_cast<phase_clock*>(context);
  c.start[static_cast<int>(phase)] = clock_type::now();
  c.seen[static_cast<int>(phase)] = true;
}

// The fastest measurement of each benchmark, per iteration: Google Benchmark
// calls a benchmark several times (to settle its iteration count, and once
// per repetition), and other work on the machine only ever adds time.
struct measured {
  double run_seconds = 0.0;
  std::array<double, phase_count> phase_seconds{};
};
std::map<std::string, measured> results;
double floor_seconds = 0.0;

void keep_fastest(const std::string& size, const measured& m) {
  const auto at = results.find(size);
  if (at == results.end() || m.run_seconds < at->second.run_seconds) results[size] = m;
}

double seconds(clock_type::duration d) { return std::chrono::duration<double>(d).count(); }

void run_case(benchmark::State& state, const std::string& size) {
  const fs::path folder = work_folder(size);
  const in_folder here(folder);
  engine_runs engine;
  phase_clock clock{};
  engine.state->observer = korvu::phase_observer{note_phase, &clock};

  measured m;
  std::int64_t runs = 0;
  for (auto _ : state) {
    clock.seen = {};
    const auto begin = clock_type::now();
    const std::int32_t result = engine.run();
    const auto end = clock_type::now();
    if (result != 0) {
      state.SkipWithError(
          ("the " + size + " run ended with result " + std::to_string(result)).c_str());
      break;
    }
    m.run_seconds += seconds(end - begin);
    for (int p = 0; p < phase_count; ++p) {
      if (clock.seen[p] && clock.seen[p + 1]) {
        m.phase_seconds[p] += seconds(clock.start[p + 1] - clock.start[p]);
      }
    }
    ++runs;
  }
  if (runs == 0) return;

  m.run_seconds /= runs;
  for (double& p : m.phase_seconds) p /= runs;
  keep_fastest(size, m);
  for (int p = 0; p < phase_count; ++p) {
    state.counters[std::string(phase_names[p]) + " ms"] = m.phase_seconds[p] * 1000.0;
  }
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path.string());
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// The floor of the maximal run: its report and plot bytes (from one run of
// the engine) written to the same folder under the same names.
void write_floor(benchmark::State& state) {
  const fs::path folder = work_folder("full");
  {
    const in_folder here(folder);
    engine_runs engine;
    if (engine.run() != 0) throw std::runtime_error("the full run failed:\n" + engine.console);
  }
  const std::string report = read_file(folder / "report.out");
  const std::string plot = read_file(folder / "plot.dat");

  double total = 0.0;
  std::int64_t writes = 0;
  for (auto _ : state) {
    const auto begin = clock_type::now();
    write_bytes(folder / "report.out", report);
    write_bytes(folder / "plot.dat", plot);
    total += seconds(clock_type::now() - begin);
    ++writes;
  }
  if (writes > 0 && (floor_seconds == 0.0 || total / writes < floor_seconds)) {
    floor_seconds = total / writes;
  }
  state.SetBytesProcessed(writes * static_cast<std::int64_t>(report.size() + plot.size()));
}

void print_summary() {
  if (results.count("full") == 0) return;
  const measured& full = results["full"];
  std::printf("\nPhases of the maximal run (ms):\n");
  for (int p = 0; p < phase_count; ++p) {
    std::printf("  %-11s %8.3f\n", phase_names[p], full.phase_seconds[p] * 1000.0);
  }
  std::printf("  %-11s %8.3f\n", "whole run", full.run_seconds * 1000.0);
  if (results.count("half") != 0 && results.count("quarter") != 0) {
    std::printf("Growth: full / half %.2f, half / quarter %.2f\n",
                full.run_seconds / results["half"].run_seconds,
                results["half"].run_seconds / results["quarter"].run_seconds);
  }
  if (floor_seconds > 0.0) {
    std::printf("Floor (writing the same bytes): %.3f ms\n", floor_seconds * 1000.0);
    std::printf("Maximal run / floor: %.2f\n", full.run_seconds / floor_seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (const char* size : sizes) {
    benchmark::RegisterBenchmark((std::string("run/") + size).c_str(),
                                 [size](benchmark::State& state) { run_case(state, size); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("floor/full", write_floor)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    benchmark::RunSpecifiedBenchmarks();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "korvu_bench: %s\n", e.what());
    return 1;
  }
  benchmark::Shutdown();
  print_summary();
  return 0;
}
