// tavolux-convert: the engine's conversions on the command line, for build
// scripts and batches; no window and no display. See tavolux-convert(1).
#include <algorithm>
#include <cstdio>
#include <string>

#include <unistd.h>

#include <wx/image.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/imagxpm.h>
#include <wx/init.h>

#include "engine/batchconversion.h"
#include "engine/filenames.h"
#include "engine/imagereader.h"
#include "engine/vipsreader.h"
#include "interruption.h"
#include "options.h"
#include "pixeloptions.h"
#include "plan.h"
#include "report.h"

namespace {

using namespace tavolux::cli;

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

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
    for (const tvPlannedJob& job : plan.jobs)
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
    const tvConversionSettings settings{options.typeName, options.size, options.pixels};
    Report report(plan.jobs.size(), settings, isatty(STDERR_FILENO) == 1);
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
    // The batch runs on workers; this thread hears of it, and of a signal,
    // through the mailbox.
    tvTaskMailbox mailbox;
    bool ended = false;
    tvBatchConversion::Observer observer;
    observer.finished = [&report](const tvPlannedJob& job, const tvFileOutcome& outcome) {
        report.Finished(job, outcome);
    };
    observer.progress = [&report](double share) {
        report.Progress(share);
    };
    observer.ended = [&ended] {
        ended = true;
    };
    tvBatchConversion batch(plan.jobs, settings, options.jobs, mailbox.Poster(), observer, options.memory);
    const InterruptionWatch interruption(mailbox.Poster(), [&batch] { batch.Cancel(); });
    batch.Start();
    mailbox.RunUntil([&ended] { return ended; });

    const int signal = interruption.Signal();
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
    switch (ParseCommandLine(argc, argv, tvTaskPool::ProcessorCount(), options, error))
    {
    case CommandLine::ShowHelp: std::printf("%s\n%s\n%s", kUsage, kHelp, kPixelHelp); return 0;
    case CommandLine::ShowVersion: std::printf("tavolux-convert %s\n", TAVOLUX_VERSION); return 0;
    case CommandLine::UsageError: return UsageError(error);
    case CommandLine::Convert: break;
    }
    AddImageWriters();
    return Convert(options);
}
