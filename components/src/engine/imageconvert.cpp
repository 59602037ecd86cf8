#include "engine/imageconvert.h"

#include <algorithm>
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
#include "engine/imagescaling.h"
#include "engine/safefile.h"
#include "engine/xpmwriter.h"

namespace {

// Of loading a picture at another size, the share that goes to reading it:
// for progress only.
constexpr double kReadShare = 0.8;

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

bool IsSymbolicLink(const wxString& path)
{
    wxStructStat status;
    return wxLstat(path, &status) == 0 && S_ISLNK(status.st_mode);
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
    for (const wxString& option : {wxString(wxIMAGE_OPTION_RESOLUTIONX), wxString(wxIMAGE_OPTION_RESOLUTIONY),
                                   wxString(wxIMAGE_OPTION_RESOLUTIONUNIT)})
        if (image.HasOption(option))
            plain.SetOption(option, image.GetOption(option));
    return plain;
}

// Passes the bytes on until the task is cancelled, then refuses them, so the
// writer (a toolkit handler, the XPM writer) fails and nothing is kept.
// Progress is the share of the bytes expected.
class TaskOutputStream : public wxFilterOutputStream
{
public:
    TaskOutputStream(wxOutputStream& out, const tvTaskStage& stage, std::uint64_t expectedBytes)
        : wxFilterOutputStream(out), m_stage(stage), m_expected(std::max<std::uint64_t>(expectedBytes, 1))
    {}

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (m_stage.IsCancelled())
        {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        const size_t written = m_parent_o_stream->Write(buffer, size).LastWrite();
        m_lasterror = m_parent_o_stream->GetLastError();
        m_written += written;
        // The expectation is a guess for compressed types: never "done" early.
        m_stage.SetProgress(std::min(0.99, static_cast<double>(m_written) / m_expected));
        return written;
    }

    // libtiff seeks back to fill in its directories.
    bool IsSeekable() const override { return m_parent_o_stream->IsSeekable(); }
    wxFileOffset OnSysSeek(wxFileOffset position, wxSeekMode mode) override
    {
        return m_parent_o_stream->SeekO(position, mode);
    }
    wxFileOffset OnSysTell() const override { return m_parent_o_stream->TellO(); }

private:
    tvTaskStage m_stage;
    std::uint64_t m_expected;
    std::uint64_t m_written = 0;
};

// About how many bytes a picture takes in a type, for progress only.
std::uint64_t ExpectedBytes(const wxImage& image, int type)
{
    const std::uint64_t raw = std::uint64_t(image.GetWidth()) * image.GetHeight() * 3;
    switch (type)
    {
    case wxBITMAP_TYPE_XPM: return raw;
    case wxBITMAP_TYPE_PNG: return raw / 3;
    case wxBITMAP_TYPE_JPEG: return raw / 10;
    default: return raw;
    }
}

} // namespace

wxString tvOutputTypeExtension(const wxString& typeName)
{
    static const struct
    {
        const char* name;
        const char* extension;
    } kTypes[] = {
        {"XPM", ".xpm"},
        {"PNG", ".png"},
        {"PNM", ".pnm"},
        {"BMP", ".bmp"},
        {"PCX", ".pcx"},
        {"TIFF", ".tif"},
        {"JPEG", ".jpg"},
        {"ICO", ".ico"},
        {"INC", ".inc"},
        // Pixel arrays for displays (engine/pixelconvert.h).
        {"PIXELS", ".c"},
        {"PIXELS_H", ".h"},
        {"PIXELS_BIN", ".bin"},
    };
    for (const auto& type : kTypes)
        if (typeName == type.name)
            return type.extension;
    return wxString();
}

int tvOutputImageType(const wxString& typeName)
{
    static const struct
    {
        const char* name;
        int type;
    } kTypes[] = {
        {"XPM", wxBITMAP_TYPE_XPM},   {"PNG", wxBITMAP_TYPE_PNG}, {"PNM", wxBITMAP_TYPE_PNM},
        {"BMP", wxBITMAP_TYPE_BMP},   {"PCX", wxBITMAP_TYPE_PCX}, {"TIFF", wxBITMAP_TYPE_TIFF},
        {"JPEG", wxBITMAP_TYPE_JPEG},
    };
    for (const auto& type : kTypes)
        if (typeName == type.name)
            return type.type;
    return -1;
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

bool tvLoadImage(const wxString& path, const wxSize& size, wxImage& image, const tvTaskStage& stage)
{
    wxImage loaded;
    if (!IsUsableSize(size) || !tvReadImage(path, loaded, stage.Part(0.0, kReadShare)))
        return false;
    if (loaded.GetSize() != size && !tvScaleImage(loaded, size, loaded, stage.Part(kReadShare, 1.0)))
        return false;
    stage.SetProgress(1);
    image = loaded;
    return true;
}

tvConversionResult tvSaveImageFile(const wxImage& image, const wxString& destination, int type,
                                   const tvTaskStage& stage)
{
    const bool xpm = type == wxBITMAP_TYPE_XPM;
    // No handler, no file: type -1 ("ICO" and unknown names) ends here.
    if (!image.IsOk() || destination.empty() || !wxImage::FindHandler(static_cast<wxBitmapType>(type)))
        return tvCONVERT_SAVE_FAILED;

    wxLogNull noLog;
    tvSafeFileWriter file(destination, tvSafeFileWriter::Links::Refuse);
    if (!file.IsOk())
        return file.RefusedLink() ? tvCONVERT_OUTPUT_IS_LINK : tvCONVERT_SAVE_FAILED;
    bool ok;
    {
        wxFFileOutputStream raw(file.File());
        {
            TaskOutputStream watched(raw, stage, ExpectedBytes(image, type));
            wxBufferedOutputStream buffered(watched, kStreamBuffer);
            ok = xpm ? wxXPMWriter().WriteImage(image, buffered, destination)
                     : WithDefaultOptions(image).SaveFile(buffered, static_cast<wxBitmapType>(type));
            ok = buffered.Close() && ok;
        }
        ok = raw.IsOk() && ok;
    }
    if (stage.IsCancelled())
        return tvCONVERT_CANCELLED;
    if (!ok || !file.Commit())
        return file.RefusedLink() ? tvCONVERT_OUTPUT_IS_LINK : tvCONVERT_SAVE_FAILED;
    stage.SetProgress(1);
    return tvCONVERT_OK;
}

tvConversionResult tvConvertImageFile(const wxString& source, const wxString& destination, int type, const wxSize& size,
                                      tvTaskControl* control)
{
    if (tvDetectImageType(source) == type)
        return tvCONVERT_SAME_TYPE;
    if (!IsUsableSize(size))
        return tvCONVERT_BAD_SIZE;
    // Not worth decoding for; the writer looks again.
    if (IsSymbolicLink(destination))
        return tvCONVERT_OUTPUT_IS_LINK;
    // Decoding takes most of the time for most types.
    const tvTaskStage task(control);
    wxImage image;
    if (!tvLoadImage(source, size, image, task.Part(0.0, 0.6)))
        return task.IsCancelled() ? tvCONVERT_CANCELLED : tvCONVERT_LOAD_FAILED;
    return tvSaveImageFile(image, destination, type, task.Part(0.6, 1.0));
}

tvConversionResult tvExportCData(const wxString& source, const wxString& destination, tvTaskControl* control)
{
    // A FIFO would block the reader.
    if (!IsRegularFile(source))
        return tvCONVERT_LOAD_FAILED;
    wxLogNull noLog;
    wxFFile input(source, wxS("rb"));
    if (!input.IsOpened())
        return tvCONVERT_LOAD_FAILED;
    tvSafeFileWriter file(destination, tvSafeFileWriter::Links::Refuse);
    if (!file.IsOk())
        return file.RefusedLink() ? tvCONVERT_OUTPUT_IS_LINK : tvCONVERT_SAVE_FAILED;
    const tvTaskStage task(control);
    const wxCharBuffer name = source.fn_str();
    const bool written = tvWriteCData(input.fp(), file.File().fp(), tvCDataArrayName(name.data()), true, false, task,
                                      static_cast<std::uint64_t>(std::max<wxFileOffset>(input.Length(), 0)));
    if (task.IsCancelled())
        return tvCONVERT_CANCELLED;
    if (!written || !file.Commit())
        return file.RefusedLink() ? tvCONVERT_OUTPUT_IS_LINK : tvCONVERT_SAVE_FAILED;
    return tvCONVERT_OK;
}
