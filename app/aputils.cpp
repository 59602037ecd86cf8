#include "aputils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwctype>

#include <wx/cmdline.h>
#include <wx/cshelp.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/sizer.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include "fileutils.h"
#include "tavolux.h"
#include "uiutils.h"

wxString apFindAppPath(const wxString& programPath, const wxString& cwd, const wxString& varName)
{
    if (!varName.empty())
    {
        // A folder, decoded as file names are: the C library's own decoding
        // fails on anything but ASCII in the "C" locale.
        const char* value = getenv(varName.utf8_str());
        if (value && *value)
            return wxString(value, *wxConvFileName);
    }

    if (wxIsAbsolutePath(programPath))
        return wxPathOnly(programPath);

    wxString joined = cwd;
    if (!joined.EndsWith(wxS("/")))
        joined += wxS("/");
    joined += programPath;
    if (wxFileExists(joined))
        return wxPathOnly(joined);

    wxPathList searchPath;
    searchPath.AddEnvList(wxS("PATH"));
    const wxString found = searchPath.FindAbsoluteValidPath(programPath);
    return found.empty() ? wxString() : wxPathOnly(found);
}

int apDetermineImageType(const wxString& path)
{
    wxString extension;
    FileUtilities::SplitPath(path, nullptr, nullptr, &extension);
    extension.MakeLower();

    static const struct
    {
        const char* extension;
        wxBitmapType type;
    } kTypes[] = {
        {"jpg", wxBITMAP_TYPE_JPEG}, {"jpeg", wxBITMAP_TYPE_JPEG}, {"gif", wxBITMAP_TYPE_GIF},
        {"bmp", wxBITMAP_TYPE_BMP},  {"png", wxBITMAP_TYPE_PNG},   {"pcx", wxBITMAP_TYPE_PCX},
        {"pnm", wxBITMAP_TYPE_PNM},  {"xpm", wxBITMAP_TYPE_XPM},   {"tif", wxBITMAP_TYPE_TIFF},
        {"tiff", wxBITMAP_TYPE_TIFF},
    };
    for (const auto& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return -1;
}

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

void apAddContextHelpButton(wxWindow* parent, wxSizer* sizer, int sizerFlags, int border)
{
    wxContextHelpButton* button =
        new wxContextHelpButton(parent, wxID_CONTEXT_HELP, wxDefaultPosition, wxSize(20, 20), 0);
    // Some themes pad buttons more than 20 pixels allow, hiding the picture.
    wxSize size = button->GetBestSize();
    size.IncTo(wxSize(20, 20));
    button->SetMinSize(size);
    sizer->Add(button, 0, sizerFlags, border);
    sizer->Add(0, 0, 0, wxRIGHT, 10);

    const wxString help = wxGetTranslation(wxS("Invokes context-sensitive help for the clicked-on window."));
    button->SetHelpText(help);
    if (wxGetApp().UsingTooltips())
        button->SetToolTip(help);
}

wxString apColourToHexString(const wxColour& colour)
{
    return wxDecToHex(colour.Red()) + wxDecToHex(colour.Green()) + wxDecToHex(colour.Blue());
}

namespace {

bool IsUpperHexDigit(wxUniChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// The component at character offset start, or 255 when it is missing or
// not two upper-case hexadecimal digits.
unsigned char HexComponent(const wxString& text, size_t start)
{
    if (text.length() < start + 2 || !IsUpperHexDigit(text[start]) || !IsUpperHexDigit(text[start + 1]))
        return 255;
    return static_cast<unsigned char>(wxHexToDec(text.Mid(start, 2)));
}

} // namespace

wxColour apHexStringToColour(const wxString& text)
{
    return wxColour(HexComponent(text, 0), HexComponent(text, 2), HexComponent(text, 4), wxALPHA_OPAQUE);
}

wxString apFontToString(const wxFont& font)
{
    return wxString::Format(wxS("%d,%d,%d,%d,%d,%s"), font.GetPointSize(), static_cast<int>(font.GetFamily()),
                            static_cast<int>(font.GetStyle()), static_cast<int>(font.GetWeight()),
                            font.GetUnderlined() ? 1 : 0, font.GetFaceName());
}

wxFont apStringToFont(const wxString& text)
{
    int pointSize = 12;
    int family = wxFONTFAMILY_SWISS;
    int style = wxFONTSTYLE_NORMAL;
    int weight = 90; // the toolkit's legacy code for a normal weight
    int underline = 0;
    wxString faceName;

    wxStringTokenizer tokens(text, wxS(","));
    for (int index = 1; tokens.HasMoreTokens() && index <= 6; ++index)
    {
        const wxString token = tokens.GetNextToken();
        switch (index)
        {
        case 1:
            tvStringToInt(token, &pointSize);
            if (pointSize <= 7)
                pointSize = 8;
            else if (pointSize == 9)
                pointSize = 10;
            // The toolkit asserts on sizes it cannot scale; a damaged setting
            // gets the default size instead.
            else if (pointSize > 1000)
                pointSize = 12;
            break;
        case 2: tvStringToInt(token, &family); break;
        case 3: tvStringToInt(token, &style); break;
        case 4: tvStringToInt(token, &weight); break;
        case 5: tvStringToInt(token, &underline); break;
        case 6: faceName = token; break;
        }
    }

    // The toolkit asserts on weights it has no name for; a damaged setting
    // gets the normal weight instead.
    const bool legacyWeight = weight >= 90 && weight <= 92;
    const bool numericWeight = weight >= 100 && weight <= 1000 && weight % 100 == 0;
    if (!legacyWeight && !numericWeight)
        weight = 90;
    // Numbers that name no family or style are no values of those enums at
    // all; they get the defaults too.
    if (family < wxFONTFAMILY_DEFAULT || family > wxFONTFAMILY_TELETYPE)
        family = wxFONTFAMILY_SWISS;
    if (style != wxFONTSTYLE_NORMAL && style != wxFONTSTYLE_ITALIC && style != wxFONTSTYLE_SLANT)
        style = wxFONTSTYLE_NORMAL;

    return wxFont(pointSize, static_cast<wxFontFamily>(family), static_cast<wxFontStyle>(style),
                  static_cast<wxFontWeight>(weight), underline != 0, faceName, wxFONTENCODING_DEFAULT);
}

void tvStringToInt(const wxString& text, int* value)
{
    // strtol rather than atoi: same reading, but out-of-range text clamps
    // instead of being undefined. UTF-8, so that text beyond ASCII after the
    // digits reads the same in every locale.
    const wxScopedCharBuffer bytes = text.utf8_str();
    const long number = std::strtol(bytes.data() ? bytes.data() : "", nullptr, 10);
    if (number > INT_MAX)
        *value = INT_MAX;
    else if (number < INT_MIN)
        *value = INT_MIN;
    else
        *value = static_cast<int>(number);
}

int apFindNotebookPage(wxNotebook* notebook, const wxString& label)
{
    for (size_t page = 0; page < notebook->GetPageCount(); ++page)
        if (notebook->GetPageText(page) == label)
            return static_cast<int>(page);
    return -1;
}

wxWindow* apNotebookGetSelectedPage(wxNotebook* notebook)
{
    const int selection = notebook->GetSelection();
    return selection == wxNOT_FOUND ? nullptr : notebook->GetPage(selection);
}

bool apMatchString(const wxString& text, const wxString& pattern, bool wholeWord)
{
    if (!wholeWord)
        return text.Find(pattern) != wxNOT_FOUND;
    if (text.empty())
        return false;

    wxString rest = text;
    for (int at = rest.Find(pattern); at != wxNOT_FOUND; at = rest.Find(pattern))
    {
        const size_t end = at + pattern.length();
        const bool startsWord = at == 0 || !std::iswalnum(rest[at - 1]);
        const bool endsWord = end >= rest.length() || !std::iswalnum(rest[end]);
        if (startsWord && endsWord)
            return true;
        rest = rest.Mid(at + 1);
    }
    return false;
}

wxString apStripWhitespace(const wxString& text, int mode, bool lineEndsOnly)
{
    const wxString stripped = lineEndsOnly ? wxS("\r\n") : wxS(" \t\r\n");
    wxString result = text;

    if (mode & 2)
    {
        const size_t last = result.find_last_not_of(stripped);
        result.erase(last == wxString::npos ? 0 : last + 1);
    }
    if (mode & 1)
    {
        const size_t first = result.find_first_not_of(stripped);
        result.erase(0, first == wxString::npos ? result.length() : first);
    }
    return result;
}

wxString apPicturesFolder()
{
    wxString folder;
    if (wxGetEnv(wxS("XDG_PICTURES_DIR"), &folder) && wxDirExists(folder))
        return folder;
    folder = wxStandardPaths::Get().GetUserDir(wxStandardPaths::Dir_Pictures);
    return !folder.empty() && wxDirExists(folder) ? folder : wxGetHomeDir();
}

wxString wxGetTempDir()
{
    for (const wxString name : {wxS("TMP"), wxS("TEMP")})
    {
        wxString value;
        if (wxGetEnv(name, &value) && !value.empty())
            return value;
    }
    return wxS("/tmp");
}
