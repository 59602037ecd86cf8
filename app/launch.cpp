#include "app/launch.h"

#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "fileutils/fileutils.h"
#include "uiutils/uiutils.h"

namespace {

// Stands for the file in the desktop's open command while that command is
// split into arguments, so nothing in the file's name is ever parsed.
const wxString kFilePlaceholder = wxS("TAVOLUX_FILE_ARGUMENT_7f3a");

} // namespace

bool apInvokeAppForFile(const wxString& path)
{
    wxString extension;
    FileUtilities::SplitPath(path, nullptr, nullptr, &extension);

    wxFileType* fileType = wxTheMimeTypesManager->GetFileTypeFromExtension(extension);
    if (!fileType)
    {
        wxMessageBox(wxString::Format(wxS("Sorry, could not determine what application to invoke "
                                          "for extension %s\nYou may need to edit your MIME types."),
                                      extension),
                     wxS("Application Invocation"), wxOK | wxICON_EXCLAMATION);
        return false;
    }

    wxString command;
    fileType->GetOpenCommand(&command, wxFileType::MessageParameters(kFilePlaceholder, wxEmptyString));
    delete fileType;
    if (command.empty())
        return false;

    // The file name is outside input: it goes to the program as exactly one
    // argument, never through a shell or the command-line splitter. An
    // absolute path cannot be mistaken for an option even if the name
    // starts with a dash.
    wxFileName absolute(path);
    absolute.MakeAbsolute();
    const wxString file = absolute.GetFullPath();

    const wxArrayString words = wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
    if (words.empty())
        return false;

    wxArrayString arguments;
    for (wxString word : words)
    {
        word.Replace(kFilePlaceholder, file);
        arguments.Add(word);
    }
    return UIUtilities::Execute(arguments, wxEXEC_ASYNC) != 0;
}
