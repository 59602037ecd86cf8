#include "uiutils/metafileutils.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/translation.h>

#include "fileutils/fileutils.h"
#include "engine/safefile.h"
#include "uiutils/uiutils.h"

namespace {

wxUint32 Read32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (wxUint32(p[2]) << 16) | (wxUint32(p[3]) << 24);
}

int ReadUnsigned16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

int ReadSigned16(const unsigned char* p)
{
    const int value = ReadUnsigned16(p);
    return value >= 0x8000 ? value - 0x10000 : value;
}

} // namespace

bool wxMetaFileUtils::ReadPlaceableHeader(const unsigned char* data, size_t size, wxRect& rect, int& unitsPerInch)
{
    if (!data || size < PlaceableHeaderSize || Read32(data) != PlaceableKey)
        return false;
    const int left = ReadSigned16(data + 6);
    const int top = ReadSigned16(data + 8);
    const int right = ReadSigned16(data + 10);
    const int bottom = ReadSigned16(data + 12);
    rect = wxRect(std::min(left, right), std::min(top, bottom), std::abs(right - left), std::abs(bottom - top));
    unitsPerInch = ReadUnsigned16(data + 14);
    return true;
}

bool wxMetaFileUtils::CopyPlaceableToMetafile(const wxString& file, wxRect& rect, int& unitsPerInch, wxString& outFile)
{
    outFile.clear();
    // Failures are reported by the result, not by message boxes.
    wxLogNull noLog;

    wxFFile in(file, wxS("rb"));
    if (!in.IsOpened())
        return false;
    unsigned char header[PlaceableHeaderSize];
    const size_t got = in.Read(header, sizeof header);
    wxRect headerRect;
    int headerUnits = 0;
    if (in.Error() || !ReadPlaceableHeader(header, got, headerRect, headerUnits))
        return false;

    // A name of ours: a link there is refused, not followed elsewhere.
    const wxString destination = file + wxS(".mf");
    tvSafeFileWriter writer(destination, tvSafeFileWriter::Links::Refuse);
    if (!writer.IsOk())
        return false;
    std::vector<char> buffer(64 * 1024);
    for (;;)
    {
        const size_t count = in.Read(buffer.data(), buffer.size());
        if (in.Error())
            return false;
        if (count > 0 && writer.File().Write(buffer.data(), count) != count)
            return false;
        if (count < buffer.size())
            break;
    }
    if (!writer.Commit())
        return false;

    rect = headerRect;
    unitsPerInch = headerUnits;
    outFile = destination;
    return true;
}

bool wxMetaFileUtils::ConvertWMFToSVG(const wxString& file, wxString& svgFile, const wxString& converterCommand,
                                      wxString& message)
{
    svgFile.clear();
    const wxString problem = _("There was a problem executing") + wxS(" ") + converterCommand + wxS(". ") +
                             _("Please check your WMF2SVG and Java settings.");

    wxString name = wxFileName(file).GetFullName();
    FileUtilities::StripExtension(name, wxString());
    const wxString output = wxFileName::GetTempDir() + wxS("/_tmp_") + name + wxS(".svg");
    if (wxFileName::Exists(output, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_SYMLINK))
    {
        wxLogNull noLog;
        wxRemoveFile(output);
    }

    // Absolute, so that a name starting with '-' cannot pass for an option.
    wxFileName input(file);
    input.MakeAbsolute();
    wxArrayString names;
    names.Add(input.GetFullPath());
    names.Add(output);

    wxString collected;
    if (!UIUtilities::ExecuteCommand(converterCommand, names, collected))
    {
        message = problem;
        return false;
    }

    collected.Replace(wxS("\n\n\n"), wxS("\n"));
    collected.Replace(wxS("\n\n"), wxS("\n"));
    message = collected;
    svgFile = output;
    return wxFileExists(output);
}
