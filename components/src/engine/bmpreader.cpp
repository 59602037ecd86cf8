#include "engine/bmpreader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kLargestInfoHeader = 124;

enum class BmpEncoding
{
    Rgb,
    Rle8,
    Rle4,
    BitFields
};

struct BmpColour
{
    unsigned char red = 0, green = 0, blue = 0;
};

enum Mask
{
    kRed,
    kGreen,
    kBlue,
    kAlpha
};

struct BmpHeader
{
    std::int64_t width = 0;
    std::int64_t height = 0;
    bool topDown = false;
    unsigned bitCount = 0;
    BmpEncoding encoding = BmpEncoding::Rgb;
    std::uint32_t masks[4] = {};
    // Entries past paletteSize stay black.
    std::array<BmpColour, 256> palette{};
    unsigned paletteSize = 0;
    std::size_t pixelOffset = 0;
};

enum class InfoKind
{
    Os2Core,
    Os2Version2,
    Windows
};

bool KindOfInfoHeader(std::uint32_t size, InfoKind& kind)
{
    switch (size)
    {
    case 12: kind = InfoKind::Os2Core; return true;
    case 40:
    case 52:
    case 56:
    case 108:
    case 124: kind = InfoKind::Windows; return true;
    default:
        // OS/2 2.x headers may stop after any field.
        kind = InfoKind::Os2Version2;
        return size >= 16 && size <= 64 && size % 4 == 0;
    }
}

std::uint32_t Le32(const unsigned char* at)
{
    return std::uint32_t(at[0]) | std::uint32_t(at[1]) << 8 | std::uint32_t(at[2]) << 16 | std::uint32_t(at[3]) << 24;
}

std::int32_t SignedLe32(const unsigned char* at)
{
    tvByteReader reader(tvByteView(at, 4));
    return reader.S32LE();
}

unsigned Le16(const unsigned char* at)
{
    return at[0] | at[1] << 8;
}

bool Contiguous(std::uint32_t mask)
{
    if (mask == 0)
        return true;
    std::uint64_t bits = mask;
    while ((bits & 1) == 0)
        bits >>= 1;
    return (bits & (bits + 1)) == 0;
}

bool MasksAddUp(const std::uint32_t masks[4], unsigned bitCount)
{
    const std::uint64_t pixelBits = (std::uint64_t(1) << bitCount) - 1;
    std::uint32_t seen = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (!Contiguous(masks[i]) || masks[i] > pixelBits || (seen & masks[i]) != 0)
            return false;
        seen |= masks[i];
    }
    return (masks[kRed] | masks[kGreen] | masks[kBlue]) != 0;
}

bool EncodingOf(std::uint32_t compression, InfoKind kind, BmpEncoding& encoding, unsigned& masksAfterHeader)
{
    masksAfterHeader = 0;
    switch (compression)
    {
    case 0: encoding = BmpEncoding::Rgb; return true;
    case 1: encoding = BmpEncoding::Rle8; return true;
    case 2: encoding = BmpEncoding::Rle4; return true;
    case 3: // OS/2: Huffman 1D
    case 6: // BI_ALPHABITFIELDS
        encoding = BmpEncoding::BitFields;
        masksAfterHeader = compression == 3 ? 3 : 4;
        return kind == InfoKind::Windows;
    default: // JPEG, PNG, OS/2 RLE24, CMYK forms
        return false;
    }
}

bool ParseHeader(tvByteView bytes, BmpHeader& header)
{
    tvByteReader reader(bytes);
    if (reader.U8() != 'B' || reader.U8() != 'M')
        return false;
    reader.Skip(8); // file size and reserved words, which writers get wrong
    const std::uint32_t pixelOffset = reader.U32LE();
    const std::uint32_t infoSize = reader.U32LE();
    InfoKind kind;
    if (reader.Failed() || !KindOfInfoHeader(infoSize, kind))
        return false;
    reader.Seek(kFileHeaderSize);
    const tvByteView infoBytes = reader.Take(infoSize);
    if (reader.Failed())
        return false;
    // Fields an OS/2 2.x header leaves out read as zero.
    unsigned char info[kLargestInfoHeader] = {};
    std::memcpy(info, infoBytes.data, infoBytes.size);

    std::int64_t height;
    std::uint32_t compression = 0, coloursUsed = 0;
    if (kind == InfoKind::Os2Core)
    {
        header.width = Le16(info + 4);
        height = Le16(info + 6);
        header.bitCount = Le16(info + 10);
    }
    else
    {
        header.width = SignedLe32(info + 4);
        height = SignedLe32(info + 8);
        header.bitCount = Le16(info + 14);
        compression = Le32(info + 16);
        coloursUsed = Le32(info + 32);
    }
    header.topDown = height < 0;
    header.height = height < 0 ? -height : height;

    unsigned masksAfterHeader = 0;
    if (!EncodingOf(compression, kind, header.encoding, masksAfterHeader))
        return false;
    const unsigned bits = header.bitCount;
    if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    switch (header.encoding)
    {
    case BmpEncoding::Rle8:
    case BmpEncoding::Rle4:
        if (bits != (header.encoding == BmpEncoding::Rle8 ? 8u : 4u) || header.topDown)
            return false;
        break;
    case BmpEncoding::BitFields:
        if (bits != 16 && bits != 32)
            return false;
        if (infoSize >= 52)
        {
            for (int i = kRed; i <= kBlue; ++i)
                header.masks[i] = Le32(info + 40 + 4 * i);
            masksAfterHeader = 0;
        }
        else
        {
            for (unsigned i = 0; i < masksAfterHeader; ++i)
                header.masks[i] = reader.U32LE();
        }
        if (infoSize >= 56)
            header.masks[kAlpha] = Le32(info + 52);
        if (reader.Failed() || !MasksAddUp(header.masks, bits))
            return false;
        break;
    case BmpEncoding::Rgb:
        if (bits == 16)
        {
            header.masks[kRed] = 0x7C00;
            header.masks[kGreen] = 0x03E0;
            header.masks[kBlue] = 0x001F;
        }
        else if (bits == 32)
        {
            header.masks[kRed] = 0x00FF0000;
            header.masks[kGreen] = 0x0000FF00;
            header.masks[kBlue] = 0x000000FF;
            header.masks[kAlpha] = 0xFF000000;
        }
        break;
    }

    // The palette follows the headers and ends where the pixels start.
    const std::size_t paletteOffset = reader.Offset();
    if (pixelOffset < paletteOffset || pixelOffset > bytes.size)
        return false;
    header.pixelOffset = pixelOffset;
    if (bits <= 8)
    {
        const unsigned entrySize = kind == InfoKind::Os2Core ? 3 : 4;
        const std::uint32_t most = 1u << bits;
        std::uint32_t count = coloursUsed == 0 || coloursUsed > most ? most : coloursUsed;
        count = std::min<std::uint64_t>(count, (pixelOffset - paletteOffset) / entrySize);
        if (count == 0)
            return false;
        const unsigned char* entry = bytes.data + paletteOffset;
        for (std::uint32_t i = 0; i < count; ++i, entry += entrySize)
        {
            header.palette[i].blue = entry[0];
            header.palette[i].green = entry[1];
            header.palette[i].red = entry[2];
        }
        header.paletteSize = count;
    }
    return header.width > 0 && header.height > 0;
}

// One colour channel of 16- and 32-bit pixels, scaled to 8 bits.
class ChannelScale
{
public:
    explicit ChannelScale(std::uint32_t mask) : m_mask(mask)
    {
        if (mask == 0)
            return;
        while (((mask >> m_shift) & 1) == 0)
            ++m_shift;
        m_max = mask >> m_shift;
        if (m_max <= 255)
            for (std::uint32_t value = 0; value <= m_max; ++value)
                m_table[value] = tvScaleTo8Bits(value, m_max);
    }

    unsigned char operator()(std::uint32_t pixel) const
    {
        if (m_mask == 0)
            return 0;
        const std::uint32_t value = (pixel & m_mask) >> m_shift;
        return m_max <= 255 ? m_table[value] : tvScaleTo8Bits(value, m_max);
    }

private:
    std::uint32_t m_mask;
    unsigned m_shift = 0;
    std::uint32_t m_max = 0;
    std::array<unsigned char, 256> m_table{};
};

void PutColour(unsigned char* rgb, const BmpColour& colour)
{
    rgb[0] = colour.red;
    rgb[1] = colour.green;
    rgb[2] = colour.blue;
}

// One row of the file into one row of the image.
void DecodeRow(const BmpHeader& header, const unsigned char* row, const ChannelScale scales[4], unsigned char* rgb,
               unsigned char* alpha)
{
    const std::int64_t width = header.width;
    switch (header.bitCount)
    {
    case 1:
    case 2:
    case 4:
    case 8:
    {
        const unsigned bits = header.bitCount;
        const unsigned perByte = 8 / bits;
        const unsigned valueMask = (1u << bits) - 1;
        for (std::int64_t x = 0; x < width; ++x, rgb += 3)
        {
            const unsigned shift = 8 - bits * (1 + x % perByte);
            PutColour(rgb, header.palette[(row[x / perByte] >> shift) & valueMask]);
        }
        break;
    }
    case 24:
        for (std::int64_t x = 0; x < width; ++x, rgb += 3, row += 3)
        {
            rgb[0] = row[2];
            rgb[1] = row[1];
            rgb[2] = row[0];
        }
        break;
    default:
    {
        const unsigned bytesPerPixel = header.bitCount / 8;
        for (std::int64_t x = 0; x < width; ++x, rgb += 3, row += bytesPerPixel)
        {
            const std::uint32_t pixel = bytesPerPixel == 2 ? std::uint32_t(Le16(row)) : Le32(row);
            rgb[0] = scales[kRed](pixel);
            rgb[1] = scales[kGreen](pixel);
            rgb[2] = scales[kBlue](pixel);
            if (alpha)
                *alpha++ = scales[kAlpha](pixel);
        }
        break;
    }
    }
}

bool DecodeUncompressed(const BmpHeader& header, tvByteView bytes, wxImage& image, const tvTaskStage& stage)
{
    const std::uint64_t rowBits = std::uint64_t(header.width) * header.bitCount;
    const std::uint64_t stride = (rowBits + 31) / 32 * 4;
    const std::uint64_t needed = stride * (header.height - 1) + (rowBits + 7) / 8;
    if (bytes.size - header.pixelOffset < needed)
        return false;
    const bool alpha = header.masks[kAlpha] != 0;
    if (!tvAllocateImage(image, static_cast<int>(header.width), static_cast<int>(header.height), alpha))
        return false;

    const ChannelScale scales[4] = {ChannelScale(header.masks[kRed]), ChannelScale(header.masks[kGreen]),
                                    ChannelScale(header.masks[kBlue]), ChannelScale(header.masks[kAlpha])};
    const std::size_t width = static_cast<std::size_t>(header.width);
    tvRowProgress progress(stage, width, static_cast<std::uint64_t>(header.height));
    for (std::int64_t fileRow = 0; fileRow < header.height; ++fileRow)
    {
        if (!progress.Continue(static_cast<std::uint64_t>(fileRow)))
            return false;
        const std::size_t y = static_cast<std::size_t>(header.topDown ? fileRow : header.height - 1 - fileRow);
        const unsigned char* row = bytes.data + header.pixelOffset + stride * fileRow;
        DecodeRow(header, row, scales, image.GetData() + y * width * 3, alpha ? image.GetAlpha() + y * width : nullptr);
    }
    if (alpha)
        tvDropZeroAlpha(image);
    return true;
}

// Where a run-length stream stands: column x of row (counted from the
// bottom); pixels past the end of a row are dropped.
class RlePainter
{
public:
    RlePainter(const BmpHeader& header, wxImage& image) : m_header(header), m_image(image) {}

    void Put(unsigned index)
    {
        if (m_x >= m_header.width)
            return;
        const std::size_t y = static_cast<std::size_t>(m_header.height - 1 - m_row);
        unsigned char* rgb = m_image.GetData() + (y * static_cast<std::size_t>(m_header.width) + m_x) * 3;
        PutColour(rgb, m_header.palette[index]);
        ++m_x;
    }

    void EndLine()
    {
        m_x = 0;
        ++m_row;
    }

    void Move(unsigned dx, unsigned dy)
    {
        m_x = std::min<std::int64_t>(m_x + dx, m_header.width);
        m_row += dy;
    }

    // Rows begun, counted from the bottom.
    std::uint64_t Row() const { return static_cast<std::uint64_t>(m_row); }

    // Every row has been passed.
    bool PastTheEnd() const { return m_row >= m_header.height; }

    // The last row is full (its end-of-line mark may be missing).
    bool LastRowDone() const { return PastTheEnd() || (m_row == m_header.height - 1 && m_x == m_header.width); }

private:
    const BmpHeader& m_header;
    wxImage& m_image;
    std::int64_t m_x = 0;
    std::int64_t m_row = 0;
};

bool DecodeRunLength(const BmpHeader& header, tvByteView bytes, wxImage& image, const tvTaskStage& stage)
{
    if (!tvAllocateImage(image, static_cast<int>(header.width), static_cast<int>(header.height), false))
        return false;
    const std::size_t width = static_cast<std::size_t>(header.width);
    const std::uint64_t height = static_cast<std::uint64_t>(header.height);
    // Pixels the stream skips keep palette entry 0; filling them takes a
    // moment of its own on a large picture.
    tvRowProgress filling(stage.Part(0.0, 0.1), width, height);
    unsigned char* rgb = image.GetData();
    for (std::uint64_t y = 0; y < height; ++y)
    {
        if (!filling.Continue(y))
            return false;
        for (std::size_t x = 0; x < width; ++x, rgb += 3)
            PutColour(rgb, header.palette[0]);
    }

    const bool fourBits = header.encoding == BmpEncoding::Rle4;
    RlePainter painter(header, image);
    tvByteReader reader(bytes.From(header.pixelOffset));
    tvRowProgress progress(stage.Part(0.1, 1.0), width, height);
    // Every round consumes at least two bytes, or ends, and paints at most
    // 255 pixels: a look every 4096 rounds, and at every new row.
    for (std::uint64_t round = 1; reader.Remaining() >= 2; ++round)
    {
        if (!progress.Continue(painter.Row()) || (round % 4096 == 0 && !progress.Look(painter.Row())))
            return false;
        const unsigned count = reader.U8();
        const unsigned value = reader.U8();
        if (count > 0)
        {
            for (unsigned i = 0; i < count; ++i)
                painter.Put(fourBits ? (i % 2 == 0 ? value >> 4 : value & 0x0F) : value);
        }
        else if (value == 0)
        {
            painter.EndLine();
        }
        else if (value == 1)
        {
            return true;
        }
        else if (value == 2)
        {
            const unsigned dx = reader.U8();
            const unsigned dy = reader.U8();
            if (reader.Failed())
                break;
            painter.Move(dx, dy);
        }
        else
        {
            // Absolute mode: value pixels, padded to a 16-bit boundary.
            const std::size_t size = fourBits ? (value + 1) / 2 : value;
            const tvByteView literal = reader.Take(size);
            if (reader.Failed())
                break;
            for (unsigned i = 0; i < value; ++i)
                painter.Put(fourBits ? (i % 2 == 0 ? literal.data[i / 2] >> 4 : literal.data[i / 2] & 0x0F)
                                     : literal.data[i]);
            if (size % 2 == 1 && !reader.AtEnd())
                reader.Skip(1);
        }
        if (painter.PastTheEnd())
            return true;
    }
    return painter.LastRowDone();
}

} // namespace

bool tvSniffBmp(tvByteView bytes)
{
    InfoKind kind;
    return bytes.size >= 18 && bytes.data[0] == 'B' && bytes.data[1] == 'M' &&
           KindOfInfoHeader(Le32(bytes.data + kFileHeaderSize), kind);
}

bool tvReadBmpInfo(tvByteView bytes, tvImageInfo& info)
{
    BmpHeader header;
    if (!ParseHeader(bytes, header) || header.width > INT32_MAX || header.height > INT32_MAX)
        return false;
    info = tvImageInfo();
    info.width = static_cast<int>(header.width);
    info.height = static_cast<int>(header.height);
    info.hasAlpha = header.masks[kAlpha] != 0;
    return true;
}

bool tvDecodeBmp(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    BmpHeader header;
    if (!ParseHeader(bytes, header) ||
        !tvFitsPixelLimit(std::uint64_t(header.width), std::uint64_t(header.height), maxPixels))
        return false;
    wxImage decoded;
    const bool ok = header.encoding == BmpEncoding::Rle8 || header.encoding == BmpEncoding::Rle4
                        ? DecodeRunLength(header, bytes, decoded, stage)
                        : DecodeUncompressed(header, bytes, decoded, stage);
    if (!ok)
        return false;
    image = decoded;
    return true;
}
