#include "engine/imagetype.h"

#include <cstring>

#include <wx/filename.h>
#include <wx/gdicmn.h>

#include "engine/bmpreader.h"
#include "engine/filebytes.h"
#include "engine/pcxreader.h"
#include "engine/pnmreader.h"
#include "engine/xpmreader.h"

namespace {

bool HasAt(tvByteView bytes, std::size_t offset, const char* text, std::size_t length)
{
    return bytes.size >= offset + length && std::memcmp(bytes.data + offset, text, length) == 0;
}

bool HasAt(tvByteView bytes, std::size_t offset, const char* text)
{
    return HasAt(bytes, offset, text, std::strlen(text));
}

// An ISO base media file ("ftyp" box) whose brands name HEIF or AVIF
// pictures, not a video that happens to share the container.
bool IsHeif(tvByteView bytes)
{
    if (!HasAt(bytes, 4, "ftyp") || bytes.size < 16)
        return false;
    const std::size_t boxSize =
        std::size_t(bytes.data[0]) << 24 | bytes.data[1] << 16 | bytes.data[2] << 8 | bytes.data[3];
    static const char* const kBrands[] = {"heic", "heix", "hevc", "hevx", "heim",
                                          "heis", "mif1", "msf1", "avif", "avis"};
    // The major brand, then the compatible ones after the minor version.
    const std::size_t end = std::min(std::max<std::size_t>(boxSize, 16), bytes.size);
    for (std::size_t at = 8; at + 4 <= end; at += at == 8 ? 8 : 4)
        for (const char* brand : kBrands)
            if (HasAt(bytes, at, brand, 4))
                return true;
    return false;
}

// XML whose first element is svg: an optional byte-order mark, then the
// XML declaration, comments, a document type and white space, then "<svg".
bool IsSvg(tvByteView bytes)
{
    std::size_t at = HasAt(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size)
    {
        const unsigned char c = bytes.data[at];
        if (tvIsAsciiSpace(c))
        {
            ++at;
            continue;
        }
        if (HasAt(bytes, at, "<svg") && at + 4 < bytes.size &&
            (tvIsAsciiSpace(bytes.data[at + 4]) || bytes.data[at + 4] == '>' || bytes.data[at + 4] == '/'))
            return true;
        const char* close = nullptr;
        if (HasAt(bytes, at, "<?"))
            close = "?>";
        else if (HasAt(bytes, at, "<!--"))
            close = "-->";
        else if (HasAt(bytes, at, "<!DOCTYPE") || HasAt(bytes, at, "<!doctype"))
            close = ">";
        if (!close)
            return false;
        const void* found = memmem(bytes.data + at, bytes.size - at, close, std::strlen(close));
        if (!found)
            return false;
        at = static_cast<const unsigned char*>(found) - bytes.data + std::strlen(close);
    }
    return false;
}

// The type that the extension of path's last component names, or -1.
int TypeByExtension(const wxString& path)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    extension.MakeLower();

    static const struct
    {
        const char* extension;
        int type;
    } kTypes[] = {
        {"jpg", wxBITMAP_TYPE_JPEG},  {"jpeg", wxBITMAP_TYPE_JPEG}, {"tif", wxBITMAP_TYPE_TIFF},
        {"tiff", wxBITMAP_TYPE_TIFF}, {"gif", wxBITMAP_TYPE_GIF},   {"bmp", wxBITMAP_TYPE_BMP},
        {"png", wxBITMAP_TYPE_PNG},   {"pnm", wxBITMAP_TYPE_PNM},   {"pbm", wxBITMAP_TYPE_PNM},
        {"pgm", wxBITMAP_TYPE_PNM},   {"ppm", wxBITMAP_TYPE_PNM},   {"pam", wxBITMAP_TYPE_PNM},
        {"pcx", wxBITMAP_TYPE_PCX},   {"xpm", wxBITMAP_TYPE_XPM},   {"webp", tvBITMAP_TYPE_WEBP},
        {"heic", tvBITMAP_TYPE_HEIF}, {"heif", tvBITMAP_TYPE_HEIF}, {"hif", tvBITMAP_TYPE_HEIF},
        {"avif", tvBITMAP_TYPE_HEIF}, {"svg", tvBITMAP_TYPE_SVG},   {"svgz", tvBITMAP_TYPE_SVG},
        {"jxl", tvBITMAP_TYPE_JXL},
    };
    for (const auto& entry : kTypes)
        if (extension == entry.extension)
            return entry.type;
    return -1;
}

} // namespace

int wxDetermineImageType(const wxString& path)
{
    return tvDetectImageType(path);
}

int tvSniffImageType(tvByteView head)
{
    if (HasAt(head, 0, "\xFF\xD8\xFF"))
        return wxBITMAP_TYPE_JPEG;
    if (HasAt(head, 0, "\x89PNG\r\n\x1A\n"))
        return wxBITMAP_TYPE_PNG;
    if (HasAt(head, 0, "GIF87a") || HasAt(head, 0, "GIF89a"))
        return wxBITMAP_TYPE_GIF;
    if (HasAt(head, 0, "II*\0", 4) || HasAt(head, 0, "MM\0*", 4) || HasAt(head, 0, "II+\0", 4) ||
        HasAt(head, 0, "MM\0+", 4))
        return wxBITMAP_TYPE_TIFF;
    if (HasAt(head, 0, "RIFF") && HasAt(head, 8, "WEBP"))
        return tvBITMAP_TYPE_WEBP;
    if (IsHeif(head))
        return tvBITMAP_TYPE_HEIF;
    if (HasAt(head, 0, "\xFF\x0A") || HasAt(head, 0, "\0\0\0\x0CJXL \r\n\x87\n", 12))
        return tvBITMAP_TYPE_JXL;
    if (tvSniffBmp(head))
        return wxBITMAP_TYPE_BMP;
    if (tvSniffPnm(head))
        return wxBITMAP_TYPE_PNM;
    if (tvSniffXpm(head))
        return wxBITMAP_TYPE_XPM;
    if (IsSvg(head))
        return tvBITMAP_TYPE_SVG;
    // The weakest signature last: a PCX file starts with a single marker byte.
    if (tvSniffPcx(head))
        return wxBITMAP_TYPE_PCX;
    return -1;
}

int tvDetectImageType(const wxString& path)
{
    const int byExtension = TypeByExtension(path);
    tvFileBytes head;
    if (!head.ReadHead(path, tvSNIFF_BYTES))
        return byExtension;
    const int byContent = tvSniffImageType(head.View());
    if (byContent != -1)
        return byContent;
    // Compressed SVG shows nothing but gzip's signature.
    if (byExtension == tvBITMAP_TYPE_SVG && HasAt(head.View(), 0, "\x1F\x8B"))
        return tvBITMAP_TYPE_SVG;
    return byExtension;
}
