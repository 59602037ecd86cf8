#ifndef TAVOLUX_BENCHSUPPORT_H
#define TAVOLUX_BENCHSUPPORT_H

// What the benchmark programs share: timing, child processes, memory
// figures, a scratch folder, the means for the closing summary and the
// restart under a virtual X server.

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace bench {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration elapsed);

// User and system time together.
double CpuMilliseconds(const rusage& usage);

// The most memory this process has held so far.
long PeakRssMegabytes();

// A child process run to its end.
struct ChildRun
{
    // Started and exited with status 0.
    bool succeeded = false;
    // From the start to the exit: start-up included.
    double milliseconds = 0;
    // What the kernel counted for it (ru_maxrss in kilobytes); zero when
    // it did not start.
    rusage usage{};
};

// Runs program (looked up in PATH unless it holds a slash) with argv, its
// standard output opened (created, truncated) by the child as a shell
// redirection would, and waits for it.
ChildRun RunChild(const std::string& program, std::vector<std::string> argv, const std::string& stdoutPath);

// A run's time: for Google Benchmark's manual timing, and towards
// Mean(key) for the summary.
void RecordIteration(benchmark::State& state, const std::string& key, double milliseconds);

// Mean milliseconds per run under key over all repetitions; 0 if none.
double Mean(const std::string& key);

bool AnyRecorded();

// Registers a benchmark that times its runs itself (RecordIteration or
// SetIterationTime), reported in milliseconds.
template <class... Args>
void RegisterTimed(const std::string& name, Args&&... args)
{
    benchmark::RegisterBenchmark(name.c_str(), std::forward<Args>(args)...)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

// Registers the benchmarks, runs those the flags select, then prints the
// summary.
void RunBenchmarks(void (*registerBenchmarks)(), void (*printSummary)());

enum class Display
{
    NotNeeded,
    Needed
};

// The start every program shares. Without a display, one that needs it
// restarts itself under a virtual X server (and Start returns only if that
// failed). Google Benchmark takes its flags from argv; a new folder for the
// inputs and outputs is made under $TMPDIR (else /tmp), named scratchPrefix
// and a random suffix, its path in *scratchDir. The folder goes, with all
// in it, when the program ends. False, with a message, on failure.
bool Start(int* argc, char** argv, Display display, const std::string& scratchPrefix, std::string* scratchDir);

} // namespace bench

#endif
