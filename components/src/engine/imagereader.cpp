#include "engine/imagereader.h"

#include <wx/log.h>

#include "engine/bmpreader.h"
#include "engine/decodehelper.h"
#include "engine/filebytes.h"
#include "engine/imagetype.h"
#include "engine/pcxreader.h"
#include "engine/pnmreader.h"
#include "engine/readersupport.h"
#include "engine/vipsreader.h"
#include "engine/xpmreader.h"

namespace {

// The largest file the readers of ours take into memory: far more than the
// largest picture allowed needs in any of their formats.
constexpr std::uint64_t kMaxFileBytes = std::uint64_t(2) << 30;

// Of reading a file with a reader of ours, the share that goes to taking
// the bytes in, and of a preview, the share that goes to decoding the
// picture before it is reduced: for progress only.
constexpr double kFileShare = 0.1;
constexpr double kDecodeShare = 0.6;

struct OwnReader
{
    int type;
    bool (*readInfo)(tvByteView bytes, tvImageInfo& info, const tvTaskStage& stage);
    bool (*decode)(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage);
};

// Only XPM headers take long to read: their colour tables.
const OwnReader kOwnReaders[] = {
    {wxBITMAP_TYPE_BMP,
     [](tvByteView bytes, tvImageInfo& info, const tvTaskStage&) { return tvReadBmpInfo(bytes, info); }, tvDecodeBmp},
    {wxBITMAP_TYPE_PCX,
     [](tvByteView bytes, tvImageInfo& info, const tvTaskStage&) { return tvReadPcxInfo(bytes, info); }, tvDecodePcx},
    {wxBITMAP_TYPE_PNM,
     [](tvByteView bytes, tvImageInfo& info, const tvTaskStage&) { return tvReadPnmInfo(bytes, info); }, tvDecodePnm},
    {wxBITMAP_TYPE_XPM, tvReadXpmInfo, tvDecodeXpm},
};

const OwnReader* FindOwnReader(int type)
{
    for (const OwnReader& reader : kOwnReaders)
        if (reader.type == type)
            return &reader;
    return nullptr;
}

bool DecodeOwn(const OwnReader& reader, const wxString& path, wxImage& image, const tvTaskStage& stage)
{
    tvFileBytes bytes;
    wxImage decoded;
    if (!bytes.ReadAll(path, kMaxFileBytes, stage.Part(0.0, kFileShare)) ||
        !reader.decode(bytes.View(), tvMAX_IMAGE_PIXELS, decoded, stage.Part(kFileShare, 1.0)))
        return false;
    stage.SetProgress(1);
    image = decoded;
    return true;
}

bool IsHelperType(int type)
{
    return type == tvBITMAP_TYPE_SVG || type == tvBITMAP_TYPE_JXL;
}

} // namespace

bool tvStartImageReaders()
{
    return tvStartVips();
}

bool tvReadImageSize(const wxString& path, wxSize& upright, const tvTaskStage& stage)
{
    wxLogNull quiet;
    const int type = tvDetectImageType(path);
    if (stage.IsCancelled())
        return false;
    if (const OwnReader* reader = FindOwnReader(type))
    {
        tvFileBytes bytes;
        tvImageInfo info;
        if (!bytes.ReadAll(path, kMaxFileBytes, stage) || !reader->readInfo(bytes.View(), info, stage) ||
            !tvFitsPixelLimit(info.width, info.height, tvMAX_IMAGE_PIXELS))
            return false;
        upright = wxSize(info.width, info.height);
        return true;
    }
    if (IsHelperType(type))
    {
        // The header of an SVG is its whole text: the helper reads it,
        // and draws it at one pixel, which may still take long.
        wxImage unused;
        return tvDecodeInHelper(path, type, tvMAX_IMAGE_PIXELS, wxSize(1, 1), unused, upright, stage);
    }
    return tvVipsReadSize(path, type, tvMAX_IMAGE_PIXELS, upright);
}

bool tvReadImageInfo(const wxString& path, int& type, tvImageInfo& info, const tvTaskStage& stage)
{
    // Far more than any header of these formats needs, short of an XPM
    // colour table of thousands of colours.
    constexpr std::size_t kHeadBytes = 64 * 1024;
    wxLogNull quiet;
    type = tvDetectImageType(path);
    if (const OwnReader* reader = FindOwnReader(type))
    {
        tvFileBytes bytes;
        tvImageInfo read;
        const bool fromHead = bytes.ReadHead(path, kHeadBytes) && reader->readInfo(bytes.View(), read, stage);
        if ((!fromHead &&
             (!bytes.ReadAll(path, kMaxFileBytes, stage) || !reader->readInfo(bytes.View(), read, stage))) ||
            !tvFitsPixelLimit(read.width, read.height, tvMAX_IMAGE_PIXELS))
            return false;
        info = read;
        return true;
    }
    if (IsHelperType(type))
    {
        wxSize size;
        if (!tvReadImageSize(path, size, stage))
            return false;
        info = tvImageInfo();
        info.width = size.x;
        info.height = size.y;
        info.hasAlpha = true;
        info.channels = 4;
        return true;
    }
    return tvVipsReadInfo(path, type, tvMAX_IMAGE_PIXELS, info);
}

bool tvReadImage(const wxString& path, wxImage& image, const tvTaskStage& stage)
{
    wxLogNull quiet;
    const int type = tvDetectImageType(path);
    if (const OwnReader* reader = FindOwnReader(type))
        return DecodeOwn(*reader, path, image, stage);
    wxSize upright;
    if (IsHelperType(type))
        return tvDecodeInHelper(path, type, tvMAX_IMAGE_PIXELS, wxSize(0, 0), image, upright, stage);
    return tvVipsDecode(path, type, tvMAX_IMAGE_PIXELS, image, stage);
}

bool tvReadImageReduced(const wxString& path, const wxSize& box, wxImage& image, wxSize& upright,
                        const tvTaskStage& stage)
{
    wxLogNull quiet;
    const int type = tvDetectImageType(path);
    if (const OwnReader* reader = FindOwnReader(type))
    {
        wxImage full;
        if (!DecodeOwn(*reader, path, full, stage.Part(0.0, kDecodeShare)) ||
            !tvVipsReduce(full, tvFitInBox(full.GetSize(), box), image, stage.Part(kDecodeShare, 1.0)))
            return false;
        upright = full.GetSize();
        return true;
    }
    if (IsHelperType(type))
        return tvDecodeInHelper(path, type, tvMAX_IMAGE_PIXELS, box, image, upright, stage);
    return tvVipsDecodeReduced(path, type, tvMAX_IMAGE_PIXELS, box, image, upright, stage);
}
