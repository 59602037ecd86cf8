#ifndef TAVOLUX_CONVERTFOLDER_H
#define TAVOLUX_CONVERTFOLDER_H

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "engine/batchconversion.h"

class tvBatchProgressDialog;
class tvImageWindow;

// Converts the pictures of one folder in the background, behind a progress
// dialog that can stop it; then tells the user what could not be converted
// and why, and lists the new files in the tree. The plan is the engine's,
// the one tavolux-convert makes: when some new files exist already, the
// user is asked once whether to replace or skip them.
class tvFolderConversion
{
public:
    // Plans the conversion, asks about existing files, and starts it; null
    // when nothing was started (the user was told why, or cancelled). ended
    // runs on the GUI thread once the user has been told how it went; the
    // conversion may be destroyed from then on, not within the call.
    static std::unique_ptr<tvFolderConversion> Start(tvImageWindow* workspace, const tvBatchRequest& request,
                                                     const tvConversionSettings& settings, std::function<void()> ended);
    // Stops the work and waits for it; nothing more is told.
    ~tvFolderConversion();

    tvFolderConversion(const tvFolderConversion&) = delete;
    tvFolderConversion& operator=(const tvFolderConversion&) = delete;

private:
    struct Failure
    {
        tvPlannedJob job;
        tvConversionResult result;
    };

    tvFolderConversion(tvImageWindow* workspace, tvBatchPlan plan, std::size_t kept,
                       const tvConversionSettings& settings, std::function<void()> ended);
    void OnFinished(const tvPlannedJob& job, const tvFileOutcome& outcome);
    void OnProgress(double share);
    void OnEnded();
    // The user's words for what went wrong, or an empty text.
    wxString FailureReport() const;

    tvImageWindow* m_workspace;
    // What the plan left out, how many files it was about and how many
    // existing files the user chose to keep.
    std::vector<tvPlanNote> m_notes;
    std::size_t m_considered;
    std::size_t m_kept;
    std::function<void()> m_ended;
    std::vector<wxString> m_written;
    std::vector<Failure> m_failures;
    wxString m_current;
    std::unique_ptr<tvBatchProgressDialog> m_progress;
    // Last: its workers report to everything above.
    std::unique_ptr<tvBatchConversion> m_batch;
};

#endif
