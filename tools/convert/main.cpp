// tavolux-convert: the engine's conversions on the command line, for build
// scripts and batches; no window and no display. See tavolux-convert(1).
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include <sched.h>
#include <unistd.h>

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/imagxpm.h>
#include <wx/init.h>

#include "batch.h"
#include "engine/filenames.h"
#include "engine/imagereader.h"
#include "engine/vipsreader.h"
#include "options.h"
#include "pixeloptions.h"
#include "plan.h"
#include "report.h"

namespace {

using namespace tavolux::cli;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

volatile std::sig_atomic_t g_signal = 0;

extern "C" void OnSignal(int number)
{
    g_signal = number;
}

// The first signal stops the batch cleanly; the handler goes with it, so a
// second one ends the program at once (which leaves no partial file either).
void CatchSignals()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int number : {SIGINT, SIGTERM, SIGHUP})
        sigaction(number, &action, nullptr);
}

// Ends the way the signal would have ended us, so a calling shell or script
// sees the interruption (status 128 + the signal's number) and stops too.
[[noreturn]] void EndBySignal(int number)
{
    std::signal(number, SIG_DFL);
    std::raise(number);
    std::_Exit(128 + number);
}

int ProcessorCount()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

// The writers the output types need; BMP's is always there.
void AddImageWriters()
{
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);
    wxImage::AddHandler(new wxXPMHandler);
}

int UsageError(const std::string& error)
{
    std::fprintf(stderr, "tavolux-convert: %s\n%sTry 'tavolux-convert --help' for more information.\n", error.c_str(),
                 kUsage);
    return kExitUsage;
}

int DryRun(const Plan& plan, Report& report)
{
    for (const Job& job : plan.jobs)
    {
        std::printf("%s -> %s\n", static_cast<const char*>(job.source.fn_str()),
                    static_cast<const char*>(job.destination.fn_str()));
        report.Converted();
    }
    std::fflush(stdout);
    report.Summary(true, false);
    return report.FailedCount() > 0 ? kExitFailed : 0;
}

int Convert(const Options& options)
{
    const Plan plan = MakePlan(options);
    Report report(plan.jobs.size(), isatty(STDERR_FILENO) == 1);
    for (const Note& note : plan.notes)
    {
        if (note.kind == Note::Kind::Failed)
            report.Failed(note.file, note.message);
        else
            report.Skipped(note.file, note.message);
    }
    std::string problem;
    if (!PrepareFolders(plan.folders, options.dryRun, problem))
    {
        report.Error(problem + "; nothing was converted.");
        return kExitFailed;
    }
    if (options.dryRun)
        return DryRun(plan, report);

    // The jobs are the parallelism: libvips, which would run a pool of a
    // thread per processor for each picture it processes in parallel, keeps
    // to the thread it is called on.
    tvStartImageReaders();
    tvSetVipsThreadsPerPicture(1);
    CatchSignals();
    BatchObserver observer;
    observer.finished = [&report](const Outcome& outcome) {
        report.Finished(outcome);
    };
    observer.progress = [&report](double share) {
        report.Progress(share);
    };
    observer.shouldStop = [] {
        return g_signal != 0;
    };
    RunBatch(plan.jobs, options, observer);

    const int signal = g_signal;
    report.Summary(false, signal != 0);
    if (signal != 0)
        EndBySignal(signal);
    return report.FailedCount() > 0 ? kExitFailed : 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The base library alone: no application object, no display.
    wxInitializer toolkit;
    if (!toolkit.IsOk())
    {
        std::fprintf(stderr, "tavolux-convert: the toolkit's base library could not start\n");
        return kExitFailed;
    }
    tvUseFileNameEncoding();

    Options options;
    std::string error;
    switch (ParseCommandLine(argc, argv, ProcessorCount(), options, error))
    {
    case CommandLine::ShowHelp: std::printf("%s\n%s\n%s", kUsage, kHelp, kPixelHelp); return 0;
    case CommandLine::ShowVersion: std::printf("tavolux-convert %s\n", TAVOLUX_VERSION); return 0;
    case CommandLine::UsageError: return UsageError(error);
    case CommandLine::Convert: break;
    }
    AddImageWriters();
    return Convert(options);
}
