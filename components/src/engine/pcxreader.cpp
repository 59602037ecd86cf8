#include "engine/pcxreader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr std::size_t kHeaderSize = 128;
// The 0x0C mark and 256 RGB entries.
constexpr std::size_t kVgaPaletteSize = 1 + 256 * 3;

struct PcxColour
{
    unsigned char red = 0, green = 0, blue = 0;
};

struct PcxHeader
{
    bool encoded = true;
    unsigned bitsPerPixel = 0;
    unsigned planes = 0;
    std::size_t bytesPerLine = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::array<PcxColour, 256> palette{};
    // Where the pixel data ends: before the 256-colour palette, if any.
    std::size_t dataEnd = 0;
};

bool KnownLayout(unsigned bitsPerPixel, unsigned planes)
{
    if (bitsPerPixel == 1 || bitsPerPixel == 2 || bitsPerPixel == 4)
        return planes >= 1 && bitsPerPixel * planes <= 4;
    return bitsPerPixel == 8 && (planes == 1 || planes == 3 || planes == 4);
}

bool KnownStart(tvByteView bytes)
{
    if (bytes.size < kHeaderSize)
        return false;
    const unsigned version = bytes.data[1];
    return bytes.data[0] == 0x0A && (version == 0 || (version >= 2 && version <= 5)) && bytes.data[2] <= 1 &&
           KnownLayout(bytes.data[3], bytes.data[65]);
}

void ReadPalette(const unsigned char* rgb, std::size_t count, PcxHeader& header)
{
    for (std::size_t i = 0; i < count; ++i, rgb += 3)
    {
        header.palette[i].red = rgb[0];
        header.palette[i].green = rgb[1];
        header.palette[i].blue = rgb[2];
    }
}

bool ParseHeader(tvByteView bytes, PcxHeader& header)
{
    if (!KnownStart(bytes))
        return false;
    tvByteReader reader(bytes);
    reader.Skip(2);
    header.encoded = reader.U8() == 1;
    header.bitsPerPixel = reader.U8();
    const unsigned xMin = reader.U16LE(), yMin = reader.U16LE();
    const unsigned xMax = reader.U16LE(), yMax = reader.U16LE();
    reader.Skip(4); // resolution
    const tvByteView egaPalette = reader.Take(48);
    reader.Skip(1);
    header.planes = reader.U8();
    header.bytesPerLine = reader.U16LE();
    const unsigned paletteInfo = reader.U16LE();
    if (reader.Failed() || xMax < xMin || yMax < yMin)
        return false;
    header.width = xMax - xMin + 1;
    header.height = yMax - yMin + 1;
    if (header.bytesPerLine * 8 < std::uint64_t(header.width) * header.bitsPerPixel)
        return false;

    header.dataEnd = bytes.size;
    if (header.bitsPerPixel * header.planes <= 4)
    {
        ReadPalette(egaPalette.data, 16, header);
        const PcxColour& first = header.palette[0];
        const PcxColour& second = header.palette[1];
        if (header.planes == 1 && header.bitsPerPixel == 1 && first.red == second.red && first.green == second.green &&
            first.blue == second.blue)
        {
            header.palette[0] = PcxColour();
            header.palette[1] = {255, 255, 255};
        }
    }
    else if (header.planes == 1)
    {
        const bool hasPalette =
            bytes.size >= kHeaderSize + kVgaPaletteSize && bytes.data[bytes.size - kVgaPaletteSize] == 0x0C;
        if (hasPalette)
        {
            header.dataEnd = bytes.size - kVgaPaletteSize;
            ReadPalette(bytes.data + header.dataEnd + 1, 256, header);
        }
        else if (paletteInfo == 2)
        {
            for (unsigned i = 0; i < 256; ++i)
                header.palette[i] = {static_cast<unsigned char>(i), static_cast<unsigned char>(i),
                                     static_cast<unsigned char>(i)};
        }
        else
        {
            return false;
        }
    }
    return true;
}

// The scan lines' bytes, one line at a time; a run may go on into the next
// line.
class PcxLineSource
{
public:
    PcxLineSource(tvByteView data, bool encoded) : m_data(data), m_encoded(encoded) {}

    // Fills up to count bytes of line; how many it could fill before the
    // data ran out.
    std::size_t Fill(unsigned char* line, std::size_t count)
    {
        std::size_t filled = 0;
        while (filled < count)
        {
            if (m_runLeft > 0)
            {
                const std::size_t n = std::min<std::size_t>(m_runLeft, count - filled);
                std::memset(line + filled, m_runValue, n);
                filled += n;
                m_runLeft -= static_cast<unsigned>(n);
                continue;
            }
            if (m_position >= m_data.size)
                break;
            const unsigned char byte = m_data.data[m_position++];
            if (!m_encoded || (byte & 0xC0) != 0xC0)
            {
                line[filled++] = byte;
                continue;
            }
            if (m_position >= m_data.size)
                break;
            m_runLeft = byte & 0x3F;
            m_runValue = m_data.data[m_position++];
        }
        return filled;
    }

private:
    tvByteView m_data;
    bool m_encoded;
    std::size_t m_position = 0;
    unsigned m_runLeft = 0;
    unsigned char m_runValue = 0;
};

void PutColour(unsigned char* rgb, const PcxColour& colour)
{
    rgb[0] = colour.red;
    rgb[1] = colour.green;
    rgb[2] = colour.blue;
}

void ConvertLine(const PcxHeader& header, const unsigned char* line, unsigned char* rgb, unsigned char* alpha)
{
    const std::size_t stride = header.bytesPerLine;
    if (header.bitsPerPixel == 8 && header.planes == 1)
    {
        for (std::uint32_t x = 0; x < header.width; ++x, rgb += 3)
            PutColour(rgb, header.palette[line[x]]);
        return;
    }
    if (header.bitsPerPixel == 8)
    {
        for (std::uint32_t x = 0; x < header.width; ++x, rgb += 3)
        {
            rgb[0] = line[x];
            rgb[1] = line[stride + x];
            rgb[2] = line[2 * stride + x];
            if (alpha)
                *alpha++ = line[3 * stride + x];
        }
        return;
    }
    const unsigned bits = header.bitsPerPixel;
    const unsigned valueMask = (1u << bits) - 1;
    for (std::uint32_t x = 0; x < header.width; ++x, rgb += 3)
    {
        const std::size_t bit = std::size_t(x) * bits;
        const unsigned shift = 8 - bits - bit % 8;
        unsigned index = 0;
        for (unsigned plane = 0; plane < header.planes; ++plane)
            index |= ((line[plane * stride + bit / 8] >> shift) & valueMask) << (plane * bits);
        PutColour(rgb, header.palette[index]);
    }
}

bool DecodeLines(const PcxHeader& header, tvByteView data, wxImage& image, const tvTaskStage& stage)
{
    const std::size_t lineBytes = header.planes * header.bytesPerLine;
    // The last line may lack its padding.
    const std::size_t lastLineBytes =
        (header.planes - 1) * header.bytesPerLine + (std::size_t(header.width) * header.bitsPerPixel + 7) / 8;
    const std::unique_ptr<unsigned char[]> line(new (std::nothrow) unsigned char[lineBytes]);
    if (!line)
        return false;
    PcxLineSource source(data, header.encoded);
    unsigned char* alpha = image.GetAlpha();
    const std::size_t width = header.width;
    tvRowProgress progress(stage, width, header.height);
    for (std::uint32_t y = 0; y < header.height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        const std::size_t filled = source.Fill(line.get(), lineBytes);
        if (filled < (y + 1 == header.height ? lastLineBytes : lineBytes))
            return false;
        ConvertLine(header, line.get(), image.GetData() + y * width * 3, alpha ? alpha + y * width : nullptr);
    }
    return true;
}

} // namespace

bool tvSniffPcx(tvByteView bytes)
{
    return KnownStart(bytes);
}

bool tvReadPcxInfo(tvByteView bytes, tvImageInfo& info)
{
    PcxHeader header;
    if (!ParseHeader(bytes, header))
        return false;
    info = tvImageInfo();
    info.width = static_cast<int>(header.width);
    info.height = static_cast<int>(header.height);
    info.hasAlpha = header.bitsPerPixel == 8 && header.planes == 4;
    return true;
}

bool tvDecodePcx(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    PcxHeader header;
    if (!ParseHeader(bytes, header) || !tvFitsPixelLimit(header.width, header.height, maxPixels))
        return false;
    const tvByteView data = bytes.First(header.dataEnd).From(kHeaderSize);
    // A two-byte run yields at most 63 bytes: refuse data too short for
    // the declared lines before allocating them.
    const std::uint64_t lineBytes = std::uint64_t(header.planes) * header.bytesPerLine;
    const std::uint64_t leastDecoded = lineBytes * (header.height - 1) + 1;
    const std::uint64_t leastData = header.encoded ? leastDecoded * 2 / 63 : leastDecoded;
    if (std::uint64_t(data.size) < leastData)
        return false;

    wxImage decoded;
    const bool alpha = header.bitsPerPixel == 8 && header.planes == 4;
    if (!tvAllocateImage(decoded, static_cast<int>(header.width), static_cast<int>(header.height), alpha) ||
        !DecodeLines(header, data, decoded, stage))
        return false;
    if (alpha)
        tvDropZeroAlpha(decoded);
    image = decoded;
    return true;
}
