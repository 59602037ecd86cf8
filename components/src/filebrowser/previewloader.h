#ifndef TAVOLUX_PREVIEWLOADER_H
#define TAVOLUX_PREVIEWLOADER_H

#include <condition_variable>
#include <ctime>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/event.h>
#include <wx/image.h>
#include <wx/string.h>

#include "engine/taskcontrol.h"

// A preview made off the GUI thread: the request, then what the worker made
// of it.
struct tvPreparedPreview
{
    wxString path;
    // The size of the preview bitmap it is made for.
    wxSize previewSize;
    // The file's modification time when the preview was asked for (-1: the
    // file was missing): a file changed since then gives a stale preview.
    time_t modified = 0;

    // False when the plug-in has no preview for the file at all.
    bool prepared = false;
    // The picture reduced to fit; not ok when the file could not be read.
    wxImage image;
    wxSize originalSize;
};

// Makes previews on worker threads, the newest selection first. Jobs come
// from the GUI thread; each runs with a task control of its own, which is
// cancelled once the job is superseded. Finished previews are handed to the
// receiver on the GUI thread, one at a time; a worker keeps no reference to
// a preview it handed over, so its image belongs to the GUI thread alone.
class tvPreviewLoader : public wxEvtHandler
{
public:
    // Runs on a worker thread: fills in what it prepares, looking at the
    // control now and then. It must touch no window and no state shared with
    // the GUI thread.
    using Work = std::function<void(tvTaskControl& control, tvPreparedPreview& preview)>;
    using Receiver = std::function<void(std::unique_ptr<tvPreparedPreview> preview)>;

    explicit tvPreviewLoader(Receiver receiver, int threads = 2);
    ~tvPreviewLoader() override;

    tvPreviewLoader(const tvPreviewLoader&) = delete;
    tvPreviewLoader& operator=(const tvPreviewLoader&) = delete;

    // Makes the preview for the selected file, ahead of everything else:
    // every job for another file is cancelled or dropped. A job for the same
    // file that is running or queued already (a prefetch) is kept instead of
    // starting anew.
    void Select(std::unique_ptr<tvPreparedPreview> request, Work work);
    // Queues a preview behind the others, unless one for the file is queued
    // or running.
    void Prefetch(std::unique_ptr<tvPreparedPreview> request, Work work);
    // Cancels the running jobs and drops the queued ones.
    void CancelAll();
    // Cancels everything and waits for the workers to end; nothing is handed
    // over afterwards. The destructor does this.
    void Stop();

    // Whether nothing is queued, running or waiting to be handed over.
    bool IsIdle() const;

private:
    struct Job
    {
        std::unique_ptr<tvPreparedPreview> preview;
        Work work;
        std::shared_ptr<tvTaskControl> control;
    };

    void StartWorkers();
    void RunWorker();
    void DeliverResults();
    // With m_mutex held: whether a job for path is queued or running.
    bool HasJobFor(const wxString& path) const;

    Receiver m_receiver;
    const int m_threadCount;
    std::vector<std::thread> m_threads;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    // The jobs the workers are running: their files and controls.
    std::vector<std::pair<wxString, std::shared_ptr<tvTaskControl>>> m_running;
    std::deque<std::unique_ptr<tvPreparedPreview>> m_results;
    bool m_stopping = false;
};

#endif
