// Opening files and URLs with the desktop's applications, and running
// commands. Nothing here goes through a shell: programs get their arguments
// as separate strings, so file names reach them whole whatever they hold.
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>

#include "fileutils/fileutils.h"
#include "uiutils/uiutils.h"

namespace {

bool IsAsciiLetter(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "scheme://..." with a well-formed scheme. Anything else is a path, so
// that text like "-x://y" can never reach a launcher as an option.
bool IsUrl(const wxString& text)
{
    const size_t separator = text.find(wxS("://"));
    if (separator == wxString::npos || separator == 0 || !IsAsciiLetter(text[0]))
        return false;
    for (size_t i = 1; i < separator; ++i)
    {
        const wxUniChar c = text[i];
        if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.')
            return false;
    }
    return true;
}

// Absolute, so that launchers never mistake a name starting with '-' for
// an option.
wxString AbsolutePath(const wxString& path)
{
    wxFileName name(path);
    name.MakeAbsolute();
    return name.GetFullPath();
}

bool DefaultOpenUrl(const wxString& url)
{
    // The result reports failure; no message box from the toolkit.
    wxLogNull quiet;
    return wxLaunchDefaultBrowser(url);
}

bool DefaultOpenFile(const wxString& path)
{
    wxLogNull quiet;
    // The toolkit opens documents through xdg-open only; where that is
    // missing, GTK's URI handler still finds the type's default application.
    if (wxLaunchDefaultApplication(path))
        return true;
    return !IsUrl(path) && wxLaunchDefaultBrowser(wxFileSystem::FileNameToURL(wxFileName(path)));
}

UIUtilities::Launcher& CurrentLauncher()
{
    static UIUtilities::Launcher launcher = UIUtilities::DefaultLauncher();
    return launcher;
}

} // namespace

UIUtilities::Launcher UIUtilities::DefaultLauncher()
{
    return Launcher{DefaultOpenUrl, DefaultOpenFile};
}

UIUtilities::Launcher UIUtilities::SetLauncher(const Launcher& launcher)
{
    Launcher& current = CurrentLauncher();
    const Launcher previous = current;
    current.openUrl = launcher.openUrl ? launcher.openUrl : DefaultOpenUrl;
    current.openFile = launcher.openFile ? launcher.openFile : DefaultOpenFile;
    return previous;
}

bool UIUtilities::ViewHTMLFile(const wxString& pathOrUrl)
{
    if (pathOrUrl.empty())
        return false;
    const wxString url =
        IsUrl(pathOrUrl) ? pathOrUrl : wxFileSystem::FileNameToURL(wxFileName(AbsolutePath(pathOrUrl)));
    return CurrentLauncher().openUrl(url);
}

bool UIUtilities::ExecuteFile(const wxString& path)
{
    if (path.empty())
        return false;
    wxString extension;
    FileUtilities::SplitPath(path, nullptr, nullptr, &extension);
    extension.MakeLower();
    if (extension == wxS("html") || extension == wxS("htm") || extension == wxS("sgml"))
        return ViewHTMLFile(path);
    return CurrentLauncher().openFile(IsUrl(path) ? path : AbsolutePath(path));
}

bool UIUtilities::ViewPDFFile(const wxString& path)
{
    return ExecuteFile(path);
}

namespace {

bool IsRunnable(const wxString& path)
{
    return wxFileName::FileExists(path) && wxFileName::IsFileExecutable(path);
}

// The file that execvp would run for program, or empty when there is none.
// Checked beforehand because a failed exec only shows as exit status 255,
// which the program itself may return.
wxString FindProgram(const wxString& program)
{
    if (program.empty())
        return wxString();
    if (program.find('/') != wxString::npos)
        return IsRunnable(program) ? program : wxString();

    wxString searchPath;
    if (!wxGetEnv(wxS("PATH"), &searchPath))
        searchPath = wxS("/bin:/usr/bin");
    wxStringTokenizer folders(searchPath, wxS(":"), wxTOKEN_RET_EMPTY_ALL);
    while (folders.HasMoreTokens())
    {
        // An empty entry would mean the working folder: never searched.
        const wxString folder = folders.GetNextToken();
        if (folder.empty())
            continue;
        const wxString candidate = folder + wxS("/") + program;
        if (IsRunnable(candidate))
            return candidate;
    }
    return wxString();
}

// The lines of a finished process's stream, as wxExecute collects them.
void ReadLines(wxInputStream* stream, wxArrayString& lines)
{
    if (!stream)
        return;
    wxTextInputStream text(*stream, wxS(" \t"));
    for (;;)
    {
        const wxString line = text.ReadLine();
        if (stream->Eof())
        {
            if (!line.empty())
                lines.Add(line);
            return;
        }
        if (!*stream)
            return;
        lines.Add(line);
    }
}

bool CannotStart(wxString& output, const wxString& errorMessage)
{
    if (!errorMessage.empty())
        output << errorMessage << wxS("\n");
    return false;
}

} // namespace

long UIUtilities::Execute(const wxArrayString& argv, int flags, wxProcess* process)
{
    std::vector<std::string> storage;
    for (const wxString& argument : argv)
    {
        const wxScopedCharBuffer bytes = argument.fn_str();
        storage.push_back(bytes.data() ? std::string(bytes.data(), bytes.length()) : argument.utf8_string());
    }
    std::vector<const char*> pointers;
    for (const std::string& argument : storage)
        pointers.push_back(argument.c_str());
    pointers.push_back(nullptr);
    return wxExecute(pointers.data(), flags, process);
}

bool UIUtilities::ExecuteCommand(const wxArrayString& argv, wxString& output, const wxString& errorMessage,
                                 wxArrayString* lines)
{
    const wxString program = argv.empty() ? wxString() : FindProgram(argv[0]);
    if (program.empty())
        return CannotStart(output, errorMessage);

    wxArrayString command = argv;
    command[0] = program;

    wxArrayString collected;
    {
        wxBusyCursor busy;
        wxProcess process;
        process.Redirect();
        // The program's input is a pipe that nothing writes to. It is closed
        // once the wait for the program has begun, so that a program reading
        // its input sees the end of it instead of waiting for ever.
        const auto waiting = std::make_shared<wxProcess*>(&process);
        if (wxTheApp)
            wxTheApp->CallAfter([waiting]() {
                if (*waiting)
                    (*waiting)->CloseOutput();
            });
        const long status = Execute(command, wxEXEC_SYNC, &process);
        *waiting = nullptr;
        if (status == -1)
            return CannotStart(output, errorMessage);
        ReadLines(process.GetErrorStream(), collected);
        ReadLines(process.GetInputStream(), collected);
    }

    for (const wxString& line : collected)
    {
        output << line << wxS("\n");
        if (lines)
            lines->Add(line);
    }
    return true;
}

bool UIUtilities::ExecuteCommand(const wxString& command, const wxArrayString& arguments, wxString& output,
                                 const wxString& errorMessage, wxArrayString* lines)
{
    wxArrayString argv = wxCmdLineParser::ConvertStringToArgs(command, wxCMD_LINE_SPLIT_UNIX);
    // Without a program in command the first argument, often a file name,
    // would be run in its place.
    if (argv.empty())
        return CannotStart(output, errorMessage);
    for (const wxString& argument : arguments)
        argv.Add(argument);
    return ExecuteCommand(argv, output, errorMessage, lines);
}

bool UIUtilities::ExecuteCommand(const wxString& command, wxString& output, const wxString& errorMessage,
                                 wxArrayString* lines)
{
    return ExecuteCommand(command, wxArrayString(), output, errorMessage, lines);
}
