#include "app/convertfolder.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include "app/imagewindow.h"
#include "app/messagebox.h"
#include "engine/folderconversion.h"
#include "filebrowser/browser.h"

namespace {

// Lines of failures a message box shows before it says how many more.
const size_t kListedFailures = 12;
// Steps of the progress bar.
const int kProgressRange = 1000;

// The folder to convert: the selected folder, or the selected file's folder.
wxString SelectedFolder(tvImageWindow* workspace)
{
    const wxString selection = workspace->GetBrowserWindow()->GetDirSelection();
    if (selection.empty() || wxDirExists(selection))
        return selection;
    return wxFileName(selection).GetPath();
}

// The window's words for why a picture was not converted to typeName.
wxString Reason(const tvBatchFailure& failure, const wxString& typeName)
{
    if (!failure.clashesWith.empty())
    {
        const wxString clash = wxFileName(failure.clashesWith).GetFullName();
        const wxString newName = wxFileName(tvMakeDestinationPath(wxS("."), failure.path, typeName)).GetFullName();
        if (clash == newName)
            return wxString::Format(_("Its new file would replace the picture %s, so it was left alone."), clash);
        return wxString::Format(_("It would be converted to the same file as %s, so both were left alone."), clash);
    }
    switch (failure.result)
    {
    case tvCONVERT_LOAD_FAILED: return _("Sorry, could not load this image file.");
    case tvCONVERT_SAVE_FAILED: return _("Sorry, could not save this file.");
    case tvCONVERT_BAD_SIZE: return _("Please enter a new width and height of at least one pixel.");
    default: return _("Sorry, could not save this file.");
    }
}

wxString FailureReport(const tvFolderConversion& batch, const wxString& typeName)
{
    const std::vector<tvBatchFailure>& failures = batch.GetFailures();
    wxString report = wxString::Format(
        wxPLURAL("%zu image could not be converted:", "%zu images could not be converted:", failures.size()),
        failures.size());
    for (size_t index = 0; index < failures.size() && index < kListedFailures; ++index)
        report << wxS("\n") << wxFileName(failures[index].path).GetFullName() << wxS(": ")
               << Reason(failures[index], typeName);
    if (failures.size() > kListedFailures)
        report << wxS("\n") << wxString::Format(_("and %zu more."), failures.size() - kListedFailures);
    return report;
}

// Runs the batch to its end, or until the user stops it, behind a progress
// dialog that keeps the program's windows painted.
void RunWithProgress(tvFolderConversion& batch, tvImageWindow* workspace)
{
    wxProgressDialog progress(_("Convert folder"), _("Looking for images..."), kProgressRange, workspace,
                              wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME |
                                  wxPD_REMAINING_TIME);
    batch.Start();
    while (!batch.IsDone())
    {
        const wxString current = batch.GetCurrentFile();
        const wxString message = current.empty()
                                     ? wxString(_("Looking for images..."))
                                     : wxString::Format(_("Converting %s..."), wxFileName(current).GetFullName());
        const int value = static_cast<int>(batch.GetProgress() * (kProgressRange - 1));
        if (!progress.Update(value, message))
            batch.Cancel();
        wxMilliSleep(30);
    }
    batch.Wait();
}

} // namespace

bool apConvertFolder(tvImageWindow* workspace)
{
    const wxString folder = SelectedFolder(workspace);
    if (folder.empty())
        return false;
    tvBatchOptions options;
    if (!workspace->GetBatchOptions(options))
        return false;

    tvFolderConversion batch(folder, options);
    RunWithProgress(batch, workspace);

    const size_t written = batch.GetWritten().size();
    const size_t considered = batch.GetPictureCount() - batch.GetSkippedCount();
    if (batch.WasCancelled())
        workspace->SetStatusText(
            wxString::Format(_("Stopped after converting %zu of %zu images."), written, considered));
    else
        workspace->SetStatusText(wxString::Format(_("Converted %zu of %zu images."), written, considered));

    if (written > 0 && options.destinationFolder.empty())
        workspace->ShowNewFiles(folder);
    if (batch.GetPictureCount() == 0)
        apShowMessage(_("There are no images to convert in this folder."), workspace);
    else if (!batch.GetFailures().empty())
        apShowMessage(FailureReport(batch, options.typeName), workspace);
    return true;
}
