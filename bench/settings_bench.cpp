// Long lists in the settings file: the settings model loading N sound
// entries, each naming a new event, against opening the file alone (the
// toolkit's parser). What loading adds to the parse must grow linearly: the
// summary shows it per entry, which should stay flat as N grows.
//
// Run with `make bench`, or directly: build/bench/settings_bench
// [--benchmark_repetitions=3 ...]. Without a display it restarts itself
// under a virtual X server. HOME is the scratch folder, so the user's own
// settings file is never read or written.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <time.h>

#include <benchmark/benchmark.h>

#include <wx/init.h>

#include "app/appconfig.h"
#include "benchsupport.h"
#include "app/tavolux.h"

wxIMPLEMENT_APP_NO_MAIN(tvApp);

namespace {

using bench::Mean;
using bench::RecordIteration;

const int kEntryCounts[] = {1000, 4000, 16000, 32000};

std::string g_dir;

bool WriteSoundEntries(int count)
{
    std::ofstream out(g_dir + "/.Tavolux", std::ios::binary | std::ios::trunc);
    out << "[Sounds]\n";
    for (int number = 1; number <= count; ++number)
        out << "SoundEvent" << number << "=Event " << number << "\nSoundFilename" << number << "=/sounds/" << number
            << ".wav\nSoundEnabled" << number << "=1\n";
    return static_cast<bool>(out);
}

// This thread's processor time: the program does all its work on it, and
// wall time would count whatever else the machine is doing.
double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

std::string Key(const char* what, int count)
{
    return std::string(what) + " " + std::to_string(count);
}

void OpenConfig(benchmark::State& state, int count)
{
    if (!WriteSoundEntries(count))
    {
        state.SkipWithError("could not write the settings file");
        return;
    }
    for (auto _ : state)
    {
        const double start = CpuMilliseconds();
        tvOpenConfig().reset();
        RecordIteration(state, Key("open", count), CpuMilliseconds() - start);
    }
}

void LoadSettings(benchmark::State& state, int count)
{
    if (!WriteSoundEntries(count))
    {
        state.SkipWithError("could not write the settings file");
        return;
    }
    // The first load writes the running marker; later ones leave the file
    // as they find it.
    tvSettings().LoadConfig();
    for (auto _ : state)
    {
        tvSettings settings;
        settings.Init();
        const double start = CpuMilliseconds();
        settings.LoadConfig();
        RecordIteration(state, Key("load", count), CpuMilliseconds() - start);
        state.counters["sounds"] = static_cast<double>(settings.GetSoundCount());
    }
}

void RegisterBenchmarks()
{
    for (const int count : kEntryCounts)
    {
        bench::RegisterTimed("OpenConfig/" + std::to_string(count), OpenConfig, count);
        bench::RegisterTimed("LoadSettings/" + std::to_string(count), LoadSettings, count);
    }
}

void PrintSummary()
{
    if (!bench::AnyRecorded())
        return;
    std::printf("\nMean processor time per run (all repetitions); loading beyond the parse, per sound entry:\n");
    std::printf("  %8s %10s %10s %12s\n", "entries", "open", "load", "per entry");
    for (const int count : kEntryCounts)
    {
        const double open = Mean(Key("open", count));
        const double load = Mean(Key("load", count));
        if (open > 0 && load > 0)
            std::printf("  %8d %7.1f ms %7.1f ms %9.2f us\n", count, open, load, (load - open) * 1000.0 / count);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The settings model needs the application object, which needs a
    // display to start.
    if (!bench::Start(&argc, argv, bench::Display::Needed, "tavolux-settings-bench", &g_dir))
        return 1;
    setenv("HOME", g_dir.c_str(), 1);

    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The toolkit could not start (no display?)\n");
        return 1;
    }
    wxGetApp().SetAppDir(wxString::FromUTF8(g_dir));

    bench::RunBenchmarks(RegisterBenchmarks, PrintSummary);

    wxEntryCleanup();
    return 0;
}
