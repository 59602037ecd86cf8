#include "app/imagewindow.h"

#include <cstdint>

#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>

#include "app/messagebox.h"
#include "app/stringhelpers.h"
#include "app/texteditor.h"
#include "app/xpmtext.h"
#include "engine/safefile.h"

namespace {

// Replaces the file's text through a temporary file beside it, so a failed
// write leaves the old file whole.
bool SaveTextSafely(const wxString& text, const wxString& path)
{
    wxLogNull quiet;
    tvSafeFileWriter file(path);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return file.IsOk() && file.File().Write(utf8.data(), utf8.length()) == utf8.length() && file.Commit();
}

} // namespace

void tvImageWindow::StartEditingXPM(const wxString& path)
{
    // The file being edited, told of again: the typed text stays.
    if (path == m_xpmFilename && m_imageModified)
        return;
    FinishEditingXPM();
    // Read only once the editor is shown: a big file costs nothing while
    // the user merely steps past it.
    m_xpmToLoad = path;
    if (m_notebook->GetCurrentPage() == m_textEditor)
        LoadXPMIntoEditor();
}

void tvImageWindow::LoadXPMIntoEditor()
{
    const wxString path = m_xpmToLoad;
    m_xpmToLoad.clear();
    if (path.empty())
        return;

    // Only the size is looked at: a FIFO or device is never opened.
    wxStructStat status;
    if (wxStat(path, &status) == 0 && S_ISREG(status.st_mode) &&
        static_cast<std::uint64_t>(status.st_size) > tvMAX_EDITED_XPM_BYTES)
    {
        // Shown, not editable: nothing can be saved over the file.
        m_textEditor->ChangeValue(wxString::Format(
            _("This file is too large to edit: %s bytes. The text editor takes files of up to %s bytes."),
            apGroupedDigits(static_cast<std::uint64_t>(status.st_size)), apGroupedDigits(tvMAX_EDITED_XPM_BYTES)));
        m_textEditor->Enable(false);
        m_imageModified = false;
        return;
    }

    // A FIFO would hang the program, a binary file saved from the editor
    // would be lost: whatever is not XPM text leaves the editor idle.
    wxString text;
    if (!tvReadXPMText(path, text))
        return;
    m_xpmFilename = path;
    m_textEditor->ChangeValue(text);
    m_textEditor->Enable(true);
    m_imageModified = false;
}

void tvImageWindow::OnNotebookPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (m_notebook && m_notebook->GetCurrentPage() == m_textEditor)
        LoadXPMIntoEditor();
}

void tvImageWindow::FinishEditingXPM()
{
    m_xpmToLoad.clear();
    if (m_xpmFilename.empty() && m_textEditor->IsEmpty())
        return;
    m_xpmFilename.clear();
    m_textEditor->Clear();
    m_textEditor->Enable(false);
    m_imageModified = false;
}

bool tvImageWindow::SaveXPM()
{
    if (m_xpmFilename.empty())
        return false;
    if (!SaveTextSafely(m_textEditor->GetValue(), m_xpmFilename))
    {
        // The edits stay marked as unsaved, so the user can try again.
        apShowMessage(apCouldNotSaveMessage(), this);
        return false;
    }
    m_imageModified = false;
    return true;
}

bool tvImageWindow::OfferToSaveXPM()
{
    if (m_xpmFilename.empty() || !m_imageModified)
        return true;
    if (!apAskToSave(wxString::Format(_("Save changes to %s?"), wxFileNameFromPath(m_xpmFilename)), this))
    {
        m_imageModified = false;
        return true;
    }
    return SaveXPM();
}
