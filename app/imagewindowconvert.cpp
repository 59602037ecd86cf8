#include "app/imagewindow.h"

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/log.h>

#include "app/convertfolder.h"
#include "app/messagebox.h"
#include "engine/convertfile.h"
#include "engine/imageconvert.h"
#include "engine/imagetype.h"
#include "engine/taskpool.h"
#include "filebrowser/browser.h"
#include "filebrowser/browserfactory.h"

bool tvImageWindow::CanConvertSelection() const
{
    return m_selectionIsImage && m_browserWindow && m_browserWindow->GetSelection() == m_notifiedPath;
}

wxString tvImageWindow::GetImageSelection() const
{
    const wxString selection = m_browserWindow ? m_browserWindow->GetSelection() : wxString();
    if (selection.empty() || !wxFileExists(selection) || tvDetectImageType(selection) == -1)
        return wxString();
    return selection;
}

void tvImageWindow::OnConvert(wxCommandEvent&)
{
    if (IsConverting())
    {
        CancelConversion();
        return;
    }
    if (!CanConvertSelection())
        return;
    if (!m_useOriginalSize)
        m_controlPanel->TransferDataFromWindow();

    const wxString source = GetImageSelection();
    if (source.empty())
    {
        RefuseConversion(m_browserWindow->GetSelection(), _("Sorry, the selected image no longer exists."));
        return;
    }
    if (m_destinationFolder.empty())
    {
        RefuseConversion(source, _("Please choose a destination folder."));
        return;
    }
    StartConversion(source, tvMakeDestinationPath(m_destinationFolder, source, m_imageType), m_imageType,
                    GetDesiredSize());
}

void tvImageWindow::StartConversion(const wxString& source, const wxString& destination, const wxString& typeName,
                                    const wxSize& size)
{
    if (IsConverting())
        return;
    const bool cArray = typeName == wxS("INC");
    // Refused at once, as the worker would refuse them: a picture of the
    // type already, or one whose new file would be the file itself.
    if (!cArray && (tvDetectImageType(source) == tvOutputImageType(typeName) || source == destination))
    {
        ReportConversion(tvCONVERT_SAME_TYPE, source, destination, size);
        return;
    }
    if (!cArray && !IsConvertibleSize(size))
    {
        ReportConversion(tvCONVERT_BAD_SIZE, source, destination, size);
        return;
    }

    m_conversionSource = source;
    m_conversionDestination = destination;
    m_conversionSize = size;
    m_conversionShowsFile = m_useSourceFolder;

    if (!m_conversions)
        m_conversions = std::make_unique<tvTaskPool>(1, tvPostToHandler(this));
    // Copies for the worker: it shares nothing with this thread.
    tvConversionSettings settings;
    settings.typeName = typeName.Clone();
    settings.size = tvSizeRequest{tvSizeRequest::Kind::Exact, size};
    auto outcome = std::make_shared<tvFileOutcome>();
    tvTaskPool::Task task;
    task.work = [from = source.Clone(), to = destination.Clone(), settings = std::move(settings),
                 outcome](tvTaskControl& control) {
        // Messages from the toolkit's writers on this thread would reach
        // the user out of turn: the result says what happened.
        wxLogNull quiet;
        *outcome = tvConvertFile(from, to, settings, &control);
    };
    task.progress = [this](double progress) {
        OnConversionProgress(progress);
    };
    task.done = [this, outcome](const tvTaskControl& control) {
        // What threw (memory ran out, nearly always while decoding) failed
        // as an unreadable picture does.
        FinishConversion(control.HasFailed() ? tvCONVERT_LOAD_FAILED : outcome->result);
    };
    m_conversion = m_conversions->Add(std::move(task));

    if (wxWindow* button = FindWindow(ID_CONVERT))
        button->SetLabel(_("&Cancel"));
    SetStatusText(wxString::Format(_("Converting %s..."), wxFileNameFromPath(source)));
}

void tvImageWindow::CancelConversion()
{
    if (m_conversion)
        m_conversion->Cancel();
}

void tvImageWindow::OnConversionProgress(double progress)
{
    if (m_conversion && !m_conversion->IsCancelled())
        SetStatusText(wxString::Format(_("Converting %s... %d%%"), wxFileNameFromPath(m_conversionSource),
                                       static_cast<int>(progress * 100)));
}

void tvImageWindow::FinishConversion(int result)
{
    m_conversion.reset();
    if (wxWindow* button = FindWindow(ID_CONVERT))
        button->SetLabel(_("&Convert"));
    const bool written = ReportConversion(result, m_conversionSource, m_conversionDestination, m_conversionSize);
    if (!written || !m_conversionShowsFile)
        return;
    // The new file joins the tree; the selection follows it only when the
    // user is still on the picture that was converted.
    const bool stillOnSource = m_browserWindow->GetSelection() == m_conversionSource;
    m_browserWindow->GetDirCtrl()->AddNewFile(m_conversionDestination, stillOnSource);
}

bool tvImageWindow::ReportConversion(int result, const wxString& source, const wxString& destination,
                                     const wxSize& size)
{
    if (result == tvCONVERT_OK)
    {
        SetStatusText(wxString::Format(_("Successfully converted %s."), destination));
        return true;
    }
    if (result == tvCONVERT_CANCELLED)
    {
        SetStatusText(wxString::Format(_("Converting %s was cancelled."), wxFileNameFromPath(source)));
        return false;
    }
    switch (result)
    {
    case tvCONVERT_SAME_TYPE:
        RefuseConversion(source, _("Please select an image type different from the current selection's type."));
        break;
    case tvCONVERT_BAD_SIZE: RefuseConversion(source, SizeProblem(size)); break;
    case tvCONVERT_LOAD_FAILED: RefuseConversion(source, apCouldNotLoadMessage()); break;
    case tvCONVERT_OUTPUT_IS_LINK: RefuseConversion(source, apOutputIsLinkMessage(destination)); break;
    default: RefuseConversion(source, apCouldNotSaveMessage()); break;
    }
    return false;
}

void tvImageWindow::RefuseConversion(const wxString& source, const wxString& reason)
{
    // The status bar says what became of the file while the box says why.
    SetStatusText(wxString::Format(_("%s was not converted."), wxFileNameFromPath(source)));
    apShowMessage(reason, this);
}

bool tvImageWindow::Load(const wxString& path, const wxSize& size, wxImage& image)
{
    if (!CheckSize(size))
        return false;
    if (tvLoadImage(path, size, image))
        return true;
    apShowMessage(apCouldNotLoadMessage(), nullptr);
    return false;
}

bool tvImageWindow::Copy(const wxString& path, const wxSize& size)
{
    if (path.empty())
    {
        apShowMessage(_("Sorry, the selected image no longer exists."), this);
        return false;
    }
    wxImage image;
    if (!Load(path, size, image))
        return false;

    const wxBitmap bitmap(image, -1);
    if (!wxTheClipboard->Open())
        return false;
    wxTheClipboard->SetData(new wxBitmapDataObject(bitmap));
    wxTheClipboard->Close();
    SetStatusText(wxString::Format(_("Successfully copied %s to the clipboard."), path));
    return true;
}

bool tvImageWindow::ConvertFolder()
{
    if (m_folderConversion)
        return false;
    // The selected folder, or the selected file's folder.
    wxString folder = m_browserWindow->GetDirSelection();
    if (!folder.empty() && !wxDirExists(folder))
        folder = wxFileName(folder).GetPath();
    if (folder.empty())
        return false;
    tvBatchRequest request;
    tvConversionSettings settings;
    if (!GetFolderConversion(folder, request, settings))
        return false;
    m_folderConversion = tvFolderConversion::Start(this, request, settings, [this] { OnFolderConversionEnded(); });
    return m_folderConversion != nullptr;
}

void tvImageWindow::OnFolderConversionEnded()
{
    // Not from within its own call.
    CallAfter([this] { m_folderConversion.reset(); });
}
