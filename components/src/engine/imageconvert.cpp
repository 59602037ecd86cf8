#include "engine/imageconvert.h"

#include <cstddef>
#include <cstdint>

#include <sys/stat.h>

#include <wx/filefn.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include "engine/cdata.h"
#include "engine/imagetype.h"
#include "engine/imagereader.h"
#include "engine/safefile.h"
#include "engine/xpmwriter.h"

namespace {

// The handlers write a few bytes at a time (XPM: per pixel); they reach the
// file in blocks of this size.
constexpr std::size_t kStreamBuffer = 256 * 1024;

// Scaling beyond what the loader accepts is refused as well.
bool IsUsableSize(const wxSize& size)
{
    return size.x >= 1 && size.y >= 1 &&
           static_cast<std::uint64_t>(size.x) * static_cast<std::uint64_t>(size.y) <= tvMAX_IMAGE_PIXELS;
}

// Directories, FIFOs (opening one would block) and devices are never read.
bool IsRegularFile(const wxString& path)
{
    wxStructStat status;
    return !path.empty() && wxStat(path, &status) == 0 && S_ISREG(status.st_mode);
}

// The same pixels with no options but the resolution, so that every type is
// written with the toolkit's defaults whatever the loader left behind.
wxImage WithDefaultOptions(const wxImage& image)
{
    wxImage plain(image.GetWidth(), image.GetHeight(), image.GetData(), true);
    if (image.HasAlpha())
        plain.SetAlpha(image.GetAlpha(), true);
    if (image.HasMask())
        plain.SetMaskColour(image.GetMaskRed(), image.GetMaskGreen(), image.GetMaskBlue());
    for (const wxString& option :
         {wxString(wxIMAGE_OPTION_RESOLUTIONX), wxString(wxIMAGE_OPTION_RESOLUTIONY),
          wxString(wxIMAGE_OPTION_RESOLUTIONUNIT)})
        if (image.HasOption(option))
            plain.SetOption(option, image.GetOption(option));
    return plain;
}

} // namespace

wxString tvOutputTypeExtension(const wxString& typeName)
{
    static const struct
    {
        const char* name;
        const char* extension;
    } kTypes[] = {
        {"XPM", ".xpm"}, {"PNG", ".png"}, {"PNM", ".pnm"}, {"BMP", ".bmp"}, {"PCX", ".pcx"},
        {"TIFF", ".tif"}, {"JPEG", ".jpg"}, {"ICO", ".ico"}, {"INC", ".inc"},
    };
    for (const auto& type : kTypes)
        if (typeName == type.name)
            return type.extension;
    return wxString();
}

wxString tvMakeDestinationPath(const wxString& folder, const wxString& source, const wxString& typeName)
{
    // Only the last extension goes: "photo.2024.png" becomes "photo.2024".
    wxString name = wxFileNameFromPath(source);
    wxString extension;
    wxFileName::SplitPath(name, nullptr, nullptr, &extension, wxPATH_NATIVE);
    if (!extension.empty())
        name.RemoveLast(extension.length() + 1);
    return folder + wxS("/") + name + tvOutputTypeExtension(typeName);
}

bool tvLoadImage(const wxString& path, const wxSize& size, wxImage& image)
{
    wxImage loaded;
    if (!IsUsableSize(size) || !tvReadImage(path, loaded))
        return false;
    if (loaded.GetSize() != size)
        loaded.Rescale(size.x, size.y, wxIMAGE_QUALITY_NORMAL);
    image = loaded;
    return true;
}

bool tvSaveImage(const wxImage& image, const wxString& destination, int type)
{
    const bool xpm = type == wxBITMAP_TYPE_XPM;
    // No handler, no file: type -1 ("ICO" and unknown names) ends here.
    if (!image.IsOk() || destination.empty() || !wxImage::FindHandler(static_cast<wxBitmapType>(type)))
        return false;

    wxLogNull noLog;
    tvSafeFileWriter file(destination);
    if (!file.IsOk())
        return false;
    bool ok;
    {
        wxFFileOutputStream raw(file.File());
        {
            wxBufferedOutputStream buffered(raw, kStreamBuffer);
            ok = xpm ? wxXPMWriter().WriteImage(image, buffered, destination)
                     : WithDefaultOptions(image).SaveFile(buffered, static_cast<wxBitmapType>(type));
            ok = buffered.Close() && ok;
        }
        ok = raw.IsOk() && ok;
    }
    return ok && file.Commit();
}

tvConversionResult tvConvertImageFile(const wxString& source, const wxString& destination, int type,
                                      const wxSize& size)
{
    if (wxDetermineImageType(source) == type)
        return tvCONVERT_SAME_TYPE;
    if (!IsUsableSize(size))
        return tvCONVERT_BAD_SIZE;
    wxImage image;
    if (!tvLoadImage(source, size, image))
        return tvCONVERT_LOAD_FAILED;
    if (!tvSaveImage(image, destination, type))
        return tvCONVERT_SAVE_FAILED;
    return tvCONVERT_OK;
}

bool tvExportCData(const wxString& source, const wxString& destination)
{
    // A FIFO would block the reader.
    if (!IsRegularFile(source))
        return false;
    wxLogNull noLog;
    wxFFile input(source, wxS("rb"));
    if (!input.IsOpened())
        return false;
    tvSafeFileWriter file(destination);
    if (!file.IsOk())
        return false;
    const wxCharBuffer name = source.fn_str();
    return tvWriteCData(input.fp(), file.File().fp(), tvCDataArrayName(name.data()), true, false) && file.Commit();
}
