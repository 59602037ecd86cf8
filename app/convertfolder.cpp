#include "app/convertfolder.h"

#include <algorithm>

#include <wx/filename.h>
#include <wx/intl.h>

#include "app/batchprogress.h"
#include "app/imagewindow.h"
#include "app/messagebox.h"
#include "engine/imageconvert.h"
#include "engine/taskpool.h"

namespace {

// Lines of failures a message box shows before it says how many more.
const size_t kListedFailures = 12;

wxString NameOf(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

// The window's words for why a picture the plan left out was not
// converted.
wxString NoteReason(const tvPlanNote& note)
{
    switch (note.kind)
    {
    case tvPlanNote::Kind::SameOutput:
        return wxString::Format(_("It would be converted to the same file as %s, so both were left alone."),
                                NameOf(note.other));
    case tvPlanNote::Kind::ReplacesSource:
        return wxString::Format(_("Its new file would replace the picture %s, so it was left alone."),
                                NameOf(note.other));
    case tvPlanNote::Kind::SameType:
        return _("Please select an image type different from the current selection's type.");
    case tvPlanNote::Kind::NoSuchFile:
    case tvPlanNote::Kind::CannotRead:
    case tvPlanNote::Kind::CannotReadFolder: break;
    }
    return apCouldNotLoadMessage();
}

// The window's words for why a conversion failed.
wxString ResultReason(tvConversionResult result, const wxString& destination)
{
    switch (result)
    {
    case tvCONVERT_OUTPUT_IS_LINK: return apOutputIsLinkMessage(destination);
    case tvCONVERT_LOAD_FAILED: return apCouldNotLoadMessage();
    case tvCONVERT_BAD_SIZE: return _("Please enter a new width and height of at least one pixel.");
    case tvCONVERT_SAME_TYPE: return _("Please select an image type different from the current selection's type.");
    default: return apCouldNotSaveMessage();
    }
}

// Replace, skip or neither (cancel) the new files that exist already.
int AskAboutExisting(const tvBatchPlan& plan, wxWindow* parent)
{
    const size_t existing = plan.ExistingCount();
    const size_t total = plan.jobs.size();
    wxString question;
    if (total == 1)
        question = wxString::Format(_("%s exists already."), NameOf(plan.jobs[0].destination));
    else
        question = wxString::Format(
            wxPLURAL("%zu of the %zu new files exists already.", "%zu of the %zu new files exist already.", existing),
            existing, total);
    return apAskReplaceOrSkip(question, parent);
}

} // namespace

std::unique_ptr<tvFolderConversion> tvFolderConversion::Start(tvImageWindow* workspace, const tvBatchRequest& request,
                                                              const tvConversionSettings& settings,
                                                              std::function<void()> ended)
{
    tvBatchPlan plan = tvMakeBatchPlan(request);
    if (plan.jobs.empty() && plan.notes.empty())
    {
        apShowMessage(_("There are no images to convert in this folder."), workspace);
        return nullptr;
    }
    size_t kept = 0;
    if (plan.ExistingCount() > 0)
    {
        switch (AskAboutExisting(plan, workspace))
        {
        case wxID_YES: break;
        case wxID_NO: kept = plan.TakeExisting().size(); break;
        default: return nullptr;
        }
    }
    return std::unique_ptr<tvFolderConversion>(
        new tvFolderConversion(workspace, std::move(plan), kept, settings, std::move(ended)));
}

tvFolderConversion::tvFolderConversion(tvImageWindow* workspace, tvBatchPlan plan, std::size_t kept,
                                       const tvConversionSettings& settings, std::function<void()> ended)
    : m_workspace(workspace),
      m_notes(std::move(plan.notes)),
      m_considered(plan.jobs.size() + m_notes.size() + kept),
      m_kept(kept),
      m_ended(std::move(ended))
{
    m_progress =
        std::make_unique<tvBatchProgressDialog>(m_workspace, _("Convert folder"), [this] { m_batch->Cancel(); });
    m_progress->Update(0, _("Converting images..."));

    tvBatchConversion::Observer observer;
    observer.finished = [this](const tvPlannedJob& job, const tvFileOutcome& outcome) {
        OnFinished(job, outcome);
    };
    observer.progress = [this](double share) {
        OnProgress(share);
    };
    observer.ended = [this] {
        OnEnded();
    };
    m_batch = std::make_unique<tvBatchConversion>(std::move(plan.jobs), settings, tvTaskPool::ProcessorCount(),
                                                  tvPostToHandler(m_workspace), std::move(observer));
    m_batch->Start();
}

tvFolderConversion::~tvFolderConversion()
{
    m_batch.reset();
    m_progress.reset();
}

void tvFolderConversion::OnFinished(const tvPlannedJob& job, const tvFileOutcome& outcome)
{
    if (outcome.result == tvCONVERT_OK)
        m_written.push_back(job.destination);
    else if (outcome.result != tvCONVERT_CANCELLED)
        m_failures.push_back({job, outcome.result});
    m_current = job.source;
}

void tvFolderConversion::OnProgress(double share)
{
    if (m_progress && !m_batch->WasCancelled())
        m_progress->Update(share, wxString::Format(_("Converting %s..."), NameOf(m_current)));
}

void tvFolderConversion::OnEnded()
{
    // The other windows come back before the user is told anything.
    m_progress.reset();
    const size_t written = m_written.size();
    wxString status = m_batch->WasCancelled()
                          ? wxString::Format(_("Stopped after converting %zu of %zu images."), written, m_considered)
                          : wxString::Format(_("Converted %zu of %zu images."), written, m_considered);
    if (m_kept > 0)
        status << wxS(" ")
               << wxString::Format(wxPLURAL("%zu existing file was kept.", "%zu existing files were kept.", m_kept),
                                   m_kept);
    m_workspace->SetStatusText(status);
    m_workspace->ShowNewFiles(m_written);

    const wxString report = FailureReport();
    if (!report.empty())
        apShowMessage(report, m_workspace);
    m_ended();
}

wxString tvFolderConversion::FailureReport() const
{
    // Each file with its reason, by name.
    std::vector<std::pair<wxString, wxString>> lines;
    for (const tvPlanNote& note : m_notes)
        lines.emplace_back(note.file, NoteReason(note));
    for (const Failure& failure : m_failures)
        lines.emplace_back(failure.job.source, ResultReason(failure.result, failure.job.destination));
    if (lines.empty())
        return wxString();
    std::sort(lines.begin(), lines.end());

    wxString report = wxString::Format(
        wxPLURAL("%zu image could not be converted:", "%zu images could not be converted:", lines.size()),
        lines.size());
    for (size_t index = 0; index < lines.size() && index < kListedFailures; ++index)
        report << wxS("\n") << NameOf(lines[index].first) << wxS(": ") << lines[index].second;
    if (lines.size() > kListedFailures)
        report << wxS("\n") << wxString::Format(_("and %zu more."), lines.size() - kListedFailures);
    return report;
}
