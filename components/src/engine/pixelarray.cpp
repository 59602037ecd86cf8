#include "engine/pixelarray.h"

#include <string>

#include "engine/imagereader.h"
#include "engine/pixelchannels.h"
#include "engine/pixelcompression.h"
#include "engine/pixelreducer.h"

namespace {

// Rows between looks at the task.
constexpr int kRowsPerCheck = 32;

// Runs repeat whole pixels where every pixel lies in whole bytes, rows
// included; else bytes.
int RleUnitOf(const tvPixelFormatSpec& spec, const tvPixelArrayLayout& layout)
{
    const int wordBytes = tvTraitsOf(spec.format).wordBytes;
    if (wordBytes > 0 && spec.format != tvPixelFormat::RGB565A8 && layout.stride % wordBytes == 0)
        return wordBytes;
    return 1;
}

std::vector<std::uint8_t> PaletteBytes(const std::vector<std::uint32_t>& colours, const tvPixelFormatSpec& spec)
{
    const int entryBytes = tvTraitsOf(spec.paletteFormat).wordBytes;
    std::vector<std::uint8_t> bytes(colours.size() * entryBytes);
    for (std::size_t index = 0; index < colours.size(); ++index)
        tvPutWord(tvColourWord(spec.paletteFormat, colours[index]), entryBytes, spec.byteOrder,
                  &bytes[index * entryBytes]);
    return bytes;
}

bool Compress(tvPixelArray& array)
{
    switch (array.spec.compression)
    {
    case tvPixelCompression::None: return true;
    case tvPixelCompression::Rle:
        array.rleUnit = RleUnitOf(array.spec, array.layout);
        array.data = tvRleEncode(array.data.data(), array.data.size(), static_cast<std::size_t>(array.rleUnit));
        return true;
    case tvPixelCompression::Lz4:
    {
        std::vector<std::uint8_t> compressed;
        if (!tvLz4Encode(array.data.data(), array.data.size(), compressed))
            return false;
        array.data.swap(compressed);
        return true;
    }
    }
    return false;
}

} // namespace

bool tvIsPixelArraySizeAllowed(const wxSize& size, const tvPixelFormatSpec& spec)
{
    if (size.x < 1 || size.y < 1 || std::uint64_t(size.x) * std::uint64_t(size.y) > tvMAX_IMAGE_PIXELS)
        return false;
    return tvPixelArrayBytes(size, spec) <= tvMAX_PIXEL_ARRAY_BYTES;
}

std::uint64_t tvPixelArrayBytes(const wxSize& size, const tvPixelFormatSpec& spec)
{
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const std::uint64_t palette =
        traits.indexed ? (std::uint64_t(1) << traits.bitsPerPixel) * tvTraitsOf(spec.paletteFormat).wordBytes : 0;
    return tvLayOutPixels(std::max(size.x, 0), std::max(size.y, 0), spec).dataBytes + palette;
}

bool tvEncodePixelArray(const wxImage& source, const tvPixelFormatSpec& spec, tvPixelArray& array, wxImage* preview,
                        const tvTaskStage& stage)
{
    std::string problem;
    if (!source.IsOk() || !tvCheckPixelFormatSpec(spec, problem) || !tvIsPixelArraySizeAllowed(source.GetSize(), spec))
        return false;
    // A mask colour is transparency too.
    wxImage withAlpha;
    const wxImage* picture = &source;
    if (source.HasMask() && !source.HasAlpha())
    {
        withAlpha = source.Copy();
        withAlpha.InitAlpha();
        picture = &withAlpha;
    }
    const int width = picture->GetWidth(), height = picture->GetHeight();
    const bool indexed = tvTraitsOf(spec.format).indexed;

    tvPixelReducer reducer(*picture, spec);
    const double prepared = indexed ? 0.7 : 0.0;
    if (!reducer.Prepare(stage.Part(0.0, prepared)))
        return false;

    array = tvPixelArray();
    array.spec = spec;
    array.width = width;
    array.height = height;
    array.layout = tvLayOutPixels(width, height, spec);
    array.data.assign(array.layout.dataBytes, 0);
    const tvPixelPacker packer(array.spec, width, array.layout);

    const bool keepAlpha = tvFormatKeepsAlpha(spec);
    unsigned char* shownRgb = nullptr;
    unsigned char* shownAlpha = nullptr;
    if (preview)
    {
        *preview = wxImage(width, height, false);
        shownRgb = preview->GetData();
        if (keepAlpha)
        {
            preview->SetAlpha();
            shownAlpha = preview->GetAlpha();
        }
    }

    const tvTaskStage packing = stage.Part(prepared, 0.95);
    std::vector<std::uint32_t> values(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        if (y % kRowsPerCheck == 0)
        {
            if (packing.IsCancelled())
                return false;
            packing.SetProgress(static_cast<double>(y) / height);
        }
        reducer.Row(y, values.data());
        packer.Put(y, values.data(), array.data.data());
        if (!shownRgb)
            continue;
        const std::size_t rowStart = std::size_t(y) * width;
        for (int x = 0; x < width; ++x)
        {
            unsigned char rgba[4];
            reducer.Show(values[x], rgba);
            unsigned char* rgb = shownRgb + (rowStart + x) * 3;
            rgb[0] = rgba[0];
            rgb[1] = rgba[1];
            rgb[2] = rgba[2];
            if (shownAlpha)
                shownAlpha[rowStart + x] = rgba[3];
        }
    }

    if (indexed)
    {
        array.palette = PaletteBytes(reducer.Palette(), spec);
        array.paletteEntries = static_cast<int>(reducer.Palette().size());
    }
    if (!Compress(array) || stage.IsCancelled())
        return false;
    stage.SetProgress(1);
    return true;
}

bool tvPreviewPixelArray(const wxImage& picture, const tvPixelFormatSpec& spec, tvPixelArrayPreview& preview,
                         const tvTaskStage& stage)
{
    tvPixelArray array;
    if (!tvEncodePixelArray(picture, spec, array, &preview.picture, stage))
        return false;
    preview.bytes = array.TotalBytes();
    return true;
}

wxImage tvPreviewPixelArray(const wxImage& picture, const tvPixelFormatSpec& spec)
{
    tvPixelArrayPreview preview;
    return tvPreviewPixelArray(picture, spec, preview) ? preview.picture : wxImage();
}
