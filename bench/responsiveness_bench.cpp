// How long the window stops answering: a timer on the GUI thread, due every
// 5 ms, records the longest gap between its ticks (the worst stall) while
// the program (1) steps through a folder of photos at key-repeat rate,
// (2) converts a photo to PNG and to XPM and (3) selects a large XPM file.
// Each is run on the synchronous path first (previews drawn as the
// selection changes, the conversion called on the GUI thread) as the
// baseline, then on the worker threads the program uses.
//
// Run with `make bench`, or directly: build/bench/responsiveness_bench
// [--photos=30] [--scale=1.0]. --scale shrinks every side of every picture
// for a quicker run. Without a display it restarts itself under a virtual X
// server; HOME is the scratch folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/utils.h>

#include "app/imagewindow.h"
#include "app/mainframe.h"
#include "app/tavolux.h"
#include "benchsupport.h"
#include "engine/imageconvert.h"
#include "engine/imagetype.h"
#include "filebrowser/browser.h"
#include "filebrowser/browsercache.h"
#include "filebrowser/browserfactory.h"
#include "support/photograph.h"

wxIMPLEMENT_APP_NO_MAIN(tvApp);

namespace {

using bench::Clock;
using bench::Milliseconds;

const int kTickMilliseconds = 5;
const int kKeyRepeatMilliseconds = 33;

// The longest time the GUI thread went without running its timer.
class StallMeter : public wxTimer
{
public:
    void Begin()
    {
        m_worst = 0;
        m_last = Clock::now();
        Start(kTickMilliseconds);
    }
    // The worst stall since Begin, in milliseconds beyond the tick.
    double End()
    {
        Notify();
        Stop();
        return m_worst;
    }
    void Notify() override
    {
        const Clock::time_point now = Clock::now();
        m_worst = std::max(m_worst, Milliseconds(now - m_last) - kTickMilliseconds);
        m_last = now;
    }

private:
    Clock::time_point m_last;
    double m_worst = 0;
};

struct Result
{
    double stall = 0;
    double milliseconds = 0;
};

// Runs the event loop until done() holds.
void RunUntil(const std::function<bool()>& done)
{
    while (!done())
    {
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
}

class Harness
{
public:
    Harness(const wxString& folder, apMainFrame* frame)
        : m_folder(folder), m_workspace(frame->GetImageBrowserWindow()), m_browser(m_workspace->GetBrowserWindow())
    {
        m_browser->Bind(wxEVT_COMMAND_FILE_BROWSER_SELECTION_CHANGED, [this](wxFileBrowserEvent& event) {
            m_heard = event.GetPath();
            m_heardAt = Clock::now();
            event.Skip();
        });
    }

    void SetWorkers(bool on)
    {
        m_browser->SetBackgroundPreviews(on);
        m_browser->GetCache()->ClearCache();
    }

    // Selects path and waits for its notification.
    double Select(const wxString& path)
    {
        const Clock::time_point start = Clock::now();
        m_heard.clear();
        m_browser->SetSelection(path);
        RunUntil([&] { return m_heard == path; });
        return Milliseconds(m_heardAt - start);
    }

    // Holds Down from the first photo over count more: keys come every
    // 33 ms; those due while the window was busy are handled one by one
    // afterwards, as queued key presses are. The time runs from the last
    // key to the last file's preview.
    Result Step(const wxString& first, int count)
    {
        Select(first);
        RunUntil([&] { return m_browser->IsLoaderIdle(); });
        m_browser->GetCache()->ClearCache();
        wxTreeCtrl* tree = m_browser->GetDirCtrl()->GetTreeCtrl();

        StallMeter meter;
        meter.Begin();
        const Clock::time_point start = Clock::now();
        int pressed = 0;
        wxString last;
        while (pressed < count)
        {
            const int due =
                std::min(count, static_cast<int>(Milliseconds(Clock::now() - start) / kKeyRepeatMilliseconds));
            for (; pressed < due; ++pressed)
            {
                const wxTreeItemId next = tree->GetNextSibling(tree->GetSelection());
                if (!next.IsOk())
                    break;
                tree->SelectItem(next);
                last = m_browser->GetSelection();
            }
            wxTheApp->Yield(true);
            wxMilliSleep(1);
        }
        const Clock::time_point lastKey = start + std::chrono::milliseconds(count * kKeyRepeatMilliseconds);
        RunUntil([&] { return m_heard == last; });
        Result result;
        result.milliseconds = Milliseconds(m_heardAt - lastKey);
        result.stall = meter.End();
        return result;
    }

    // One more step once the neighbours were prepared: the time from the
    // key to the preview.
    double StepToPrefetched()
    {
        RunUntil([&] { return m_browser->IsLoaderIdle(); });
        wxTreeCtrl* tree = m_browser->GetDirCtrl()->GetTreeCtrl();
        const wxTreeItemId next = tree->GetNextSibling(tree->GetSelection());
        if (!next.IsOk())
            return -1;
        m_heard.clear();
        const Clock::time_point start = Clock::now();
        tree->SelectItem(next);
        const wxString path = m_browser->GetSelection();
        RunUntil([&] { return m_heard == path; });
        return Milliseconds(m_heardAt - start);
    }

    Result Convert(const wxString& source, const wxString& typeName, bool workers)
    {
        const wxString destination = tvMakeDestinationPath(m_folder + wxS("/out"), source, typeName);
        if (wxFileExists(destination))
            wxRemoveFile(destination);
        StallMeter meter;
        meter.Begin();
        const Clock::time_point start = Clock::now();
        if (workers)
        {
            m_workspace->StartConversion(source, destination, typeName, m_sourceSize);
            RunUntil([&] { return !m_workspace->IsConverting(); });
        }
        else
        {
            tvConvertImageFile(source, destination, typeName == wxS("PNG") ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_XPM,
                               m_sourceSize);
        }
        Result result;
        result.milliseconds = Milliseconds(Clock::now() - start);
        result.stall = meter.End();
        if (!wxFileExists(destination))
            result.milliseconds = -1;
        return result;
    }

    Result SelectTimed(const wxString& path)
    {
        m_browser->GetCache()->ClearCache();
        StallMeter meter;
        meter.Begin();
        Result result;
        result.milliseconds = Select(path);
        result.stall = meter.End();
        return result;
    }

    void SetSourceSize(const wxSize& size) { m_sourceSize = size; }

private:
    wxString m_folder;
    tvImageWindow* m_workspace;
    wxFileBrowserWindow* m_browser;
    wxString m_heard;
    Clock::time_point m_heardAt;
    wxSize m_sourceSize;
};

// An XPM file of a photo whose colours are cut to 3 bits a channel: 512
// colours, two characters a pixel.
wxImage FewColours(wxImage image)
{
    unsigned char* data = image.GetData();
    for (size_t at = 0, size = static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 3; at < size; ++at)
        data[at] &= 0xE0;
    return image;
}

bool SaveAs(const wxImage& image, const wxString& path)
{
    const int type = wxDetermineImageType(path);
    if (type == wxBITMAP_TYPE_XPM)
        return tvSaveImageFile(FewColours(image), path, type) == tvCONVERT_OK;
    return tvSaveImageFile(image, path, type) == tvCONVERT_OK;
}

// The value of --name=value, taken out of argv (the shared start-up would
// refuse it), or fallback. Without a display argv is left whole: the
// program starts again under a virtual X server with it.
std::string TakeOption(int* argc, char** argv, const char* name, const char* fallback)
{
    const std::string prefix = std::string("--") + name + "=";
    for (int index = 1; index < *argc; ++index)
        if (std::strncmp(argv[index], prefix.c_str(), prefix.size()) == 0)
        {
            const std::string value = argv[index] + prefix.size();
            const char* display = std::getenv("DISPLAY");
            if (display && *display)
            {
                std::copy(argv + index + 1, argv + *argc + 1, argv + index);
                --*argc;
            }
            return value;
        }
    return fallback;
}

void PrintRow(const char* what, const Result& sync, const Result& workers)
{
    std::printf("| %-34s | %10.0f | %10.0f | %10.0f | %10.0f |\n", what, sync.stall, sync.milliseconds, workers.stall,
                workers.milliseconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int photos = std::max(3, std::atoi(TakeOption(&argc, argv, "photos", "30").c_str()));
    const double scale = std::clamp(std::atof(TakeOption(&argc, argv, "scale", "1.0").c_str()), 0.05, 1.0);
    std::string dir;
    if (!bench::Start(&argc, argv, bench::Display::Needed, "tavolux-responsiveness", &dir))
        return 1;
    setenv("HOME", dir.c_str(), 1);
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "The toolkit could not start (no display?)\n");
        return 1;
    }
    // Messages go to stderr: a message box would hold the run up.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    wxGetApp().SetAppDir(wxString::FromUTF8(dir));

    // 12 and 24 megapixels, in turn through PNG, JPEG, TIFF and XPM; one
    // picture of each kind is written and copied to make up the folder.
    const wxString folder = wxString::FromUTF8(dir) + wxS("/photos");
    wxMkdir(folder);
    wxMkdir(folder + wxS("/out"));
    const wxSize sizes[] = {wxSize(4000, 3000), wxSize(6000, 4000)};
    const char* const extensions[] = {"png", "jpg", "tif", "xpm"};
    std::vector<wxString> originals;
    std::printf("Writing %d photos (scale %.2f)...\n", photos, scale);
    std::fflush(stdout);
    for (int index = 0; index < photos; ++index)
    {
        const wxSize size(static_cast<int>(sizes[index % 2].x * scale), static_cast<int>(sizes[index % 2].y * scale));
        const wxString path = wxString::Format(wxS("%s/photo%02d.%s"), folder, index, extensions[index % 4]);
        const size_t kind = index % 8;
        if (kind < originals.size())
            wxCopyFile(originals[kind], path);
        else if (SaveAs(MakePhotograph(size.x, size.y, 1234567u + index), path))
            originals.push_back(path);
    }
    const wxSize big(static_cast<int>(6000 * scale), static_cast<int>(4000 * scale));
    const wxString source = folder + wxS("/source.jpg");
    SaveAs(MakePhotograph(big.x, big.y), source);
    const wxString xpm = folder + wxS("/large.xpm");
    SaveAs(MakePhotograph(static_cast<int>(4000 * scale), static_cast<int>(3000 * scale)), xpm);

    wxGetApp().GetSettings().m_documentDir = folder;
    auto* frame =
        new apMainFrame(nullptr, wxID_ANY, wxS("Tavolux"), wxDefaultPosition, wxSize(900, 700), wxDEFAULT_FRAME_STYLE);
    frame->Show();
    Harness harness(folder, frame);
    harness.SetSourceSize(big);
    const wxString first = folder + wxS("/photo00.png");
    const int steps = photos - 2;

    Result stepSync, stepWorkers, pngSync, pngWorkers, xpmSync, xpmWorkers, selectSync, selectWorkers;
    harness.SetWorkers(false);
    stepSync = harness.Step(first, steps);
    harness.SetWorkers(true);
    stepWorkers = harness.Step(first, steps);
    const double prefetched = harness.StepToPrefetched();

    pngSync = harness.Convert(source, wxS("PNG"), false);
    pngWorkers = harness.Convert(source, wxS("PNG"), true);
    xpmSync = harness.Convert(source, wxS("XPM"), false);
    xpmWorkers = harness.Convert(source, wxS("XPM"), true);

    harness.SetWorkers(false);
    selectSync = harness.SelectTimed(xpm);
    harness.Select(first);
    harness.SetWorkers(true);
    selectWorkers = harness.SelectTimed(xpm);

    std::printf("\nWorst GUI stall and time taken, in ms (synchronous path against worker threads):\n\n");
    std::printf("| %-34s | %10s | %10s | %10s | %10s |\n", "", "sync stall", "sync time", "work stall", "work time");
    std::printf("|%s|%s|%s|%s|%s|\n", std::string(36, '-').c_str(), std::string(12, '-').c_str(),
                std::string(12, '-').c_str(), std::string(12, '-').c_str(), std::string(12, '-').c_str());
    const std::string stepping = "step " + std::to_string(steps) + " photos, last key to preview";
    PrintRow(stepping.c_str(), stepSync, stepWorkers);
    PrintRow("convert photo to PNG", pngSync, pngWorkers);
    PrintRow("convert photo to XPM", xpmSync, xpmWorkers);
    PrintRow("select large XPM, to its preview", selectSync, selectWorkers);
    std::printf("\nPrefetched neighbour, key to preview: %.1f ms\n", prefetched);
    std::fflush(stdout);

    frame->Destroy();
    wxTheApp->ProcessIdle();
    wxEntryCleanup();
    return 0;
}
