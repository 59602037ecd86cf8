/*
 * Shared support for the benchmark programs. Start restarts the program when a display is needed,
 * hands argv to Google Benchmark and makes a scratch folder, whose path g_scratch keeps so it can
 * be removed at exit. RunChild spawns a process and times it. RecordIteration feeds both the
 * manual timer and a per-key running total, which Mean and AnyRecorded read back for the summary
 * that RunBenchmarks prints last.
 */
#include "benchsupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace bench {

namespace {

// Total milliseconds and number of runs under each key.
std::map<std::string, std::pair<double, long>> g_means;

// Removes the scratch folder when the program ends: after main returns, or
// on exit() from anywhere.
struct ScratchFolder
{
    // Runs as a static destructor, so it runs on return from main or on exit(), but not on _exit
    // or a fatal signal. An empty path means Start made no folder.
    ~ScratchFolder()
    {
        if (path.empty())
            return;
        // The error-code overload keeps a failed removal from throwing while the program ends.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path;
} g_scratch;

bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as no display.
    return display && *display;
}

// Restarts this program under a virtual X server; returns only on failure.
void RerunWithDisplay(char** argv)
{
    // The wrapper gets this program's whole argv, argv[0] included, as its arguments, and its own
    // path as its argv[0].
    std::vector<char*> command = {const_cast<char*>(TAVOLUX_WITH_DISPLAY)};
    for (char** arg = argv; *arg; ++arg)
        command.push_back(*arg);
    command.push_back(nullptr);
    execv(command[0], command.data());
    std::perror(TAVOLUX_WITH_DISPLAY);
}

} // namespace

double Milliseconds(Clock::duration elapsed)
{
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

double CpuMilliseconds(const rusage& usage)
{
    // Seconds and microseconds are summed separately: user 1 s 600000 µs plus system 0 s 500000 µs
    // gives 1000 + 1100 = 2100 ms.
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

long PeakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Integer division truncates, so 2047 KB gives 1 MB.
    return usage.ru_maxrss / 1024;
}

ChildRun RunChild(const std::string& program, std::vector<std::string> argv, const std::string& stdoutPath)
{
    // Everything but the start and the wait stays outside the timing.
    std::vector<char*> words;
    // words points into argv's own strings, which is why argv is taken by value and must outlive
    // the spawn.
    for (std::string& word : argv)
        words.push_back(word.data());
    words.push_back(nullptr);

    ChildRun run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    int status = 0;
    // If the spawn fails, wait4 is skipped and run.usage stays zeroed. The time then covers only
    // the failed attempt.
    const bool waited = posix_spawnp(&child, program.c_str(), &actions, nullptr, words.data(), environ) == 0 &&
                        wait4(child, &status, 0, &run.usage) == child;
    run.milliseconds = Milliseconds(Clock::now() - start);
    posix_spawn_file_actions_destroy(&actions);
    // A child killed by a signal fails the WIFEXITED test.
    run.succeeded = waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

void RecordIteration(benchmark::State& state, const std::string& key, double milliseconds)
{
    state.SetIterationTime(milliseconds / 1000.0);
    // operator[] creates a zeroed entry the first time a key is seen.
    auto& [total, count] = g_means[key];
    total += milliseconds;
    ++count;
}

double Mean(const std::string& key)
{
    const auto found = g_means.find(key);
    return found == g_means.end() || found->second.second == 0 ? 0.0 : found->second.first / found->second.second;
}

bool AnyRecorded()
{
    return !g_means.empty();
}

void RunBenchmarks(void (*registerBenchmarks)(), void (*printSummary)())
{
    registerBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
}

bool Start(int* argc, char** argv, Display display, const std::string& scratchPrefix, std::string* scratchDir)
{
    if (display == Display::Needed && !HasDisplay())
    {
        RerunWithDisplay(argv);
        return false;
    }

    // Initialize removes the flags it recognises from argv and *argc. Anything left over is
    // reported and stops the start.
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        return false;

    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place, so the pattern is edited through data(); for example
    // "/tmp/tavolux-cdata-bench-XXXXXX".
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + scratchPrefix + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        return false;
    }
    // The path is set only after mkdtemp succeeded, so the removal at exit touches only a folder
    // this run made.
    g_scratch.path = pattern;
    *scratchDir = pattern;
    return true;
}

} // namespace bench
