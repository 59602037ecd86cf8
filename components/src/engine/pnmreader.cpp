#include "engine/pnmreader.h"

#include <climits>
#include <string>
#include <vector>

namespace {

struct PnmHeader
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t maxValue = 1;
    // Samples a pixel: 1 grey, 2 grey and alpha, 3 RGB, 4 RGB and alpha.
    std::uint32_t channels = 1;
    // PBM: a bit a pixel, 1 black.
    bool bits = false;
    // Decimal text instead of binary samples.
    bool plain = false;
    std::size_t rasterOffset = 0;
};

void SkipRestOfLine(tvByteReader& reader)
{
    while (!reader.Failed() && !reader.AtEnd())
    {
        const std::uint8_t c = reader.U8();
        if (c == '\n' || c == '\r')
            return;
    }
}

void SkipSpaceAndComments(tvByteReader& reader)
{
    for (;;)
    {
        reader.SkipSpace();
        if (reader.Peek() != '#')
            return;
        SkipRestOfLine(reader);
    }
}

// A number ends at white space or a comment: "48%255" is no height.
bool AtNumberEnd(const tvByteReader& reader)
{
    const int next = reader.Peek();
    return next == -1 || next == '#' || tvIsAsciiSpace(static_cast<unsigned char>(next));
}

std::uint32_t HeaderNumber(tvByteReader& reader, std::uint32_t maxValue)
{
    SkipSpaceAndComments(reader);
    const std::uint32_t value = reader.Decimal(maxValue);
    if (reader.AtEnd() || !AtNumberEnd(reader))
        reader.Fail();
    return value;
}

bool ParseClassicHeader(tvByteReader& reader, char kind, PnmHeader& header)
{
    header.bits = kind == '1' || kind == '4';
    header.plain = kind <= '3';
    header.channels = kind == '3' || kind == '6' ? 3 : 1;
    header.width = HeaderNumber(reader, INT_MAX);
    header.height = HeaderNumber(reader, INT_MAX);
    if (!header.bits)
        header.maxValue = HeaderNumber(reader, 65535);
    // One white space character (or a comment ending its line) before a
    // binary raster, whose first byte may look like space itself.
    if (reader.Peek() == '#')
        SkipRestOfLine(reader);
    else
        reader.Skip(1);
    header.rasterOffset = reader.Offset();
    return !reader.Failed() && header.width > 0 && header.height > 0 && header.maxValue > 0;
}

void SkipBlanks(tvByteReader& reader)
{
    while (reader.Peek() == ' ' || reader.Peek() == '\t')
        reader.Skip(1);
}

// The rest of the line without its line break and trailing blanks.
std::string RestOfLine(tvByteReader& reader)
{
    std::string text;
    while (!reader.Failed() && !reader.AtEnd())
    {
        const std::uint8_t c = reader.U8();
        if (c == '\n')
            break;
        text += static_cast<char>(c);
    }
    while (!text.empty() && tvIsAsciiSpace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// The depth each tuple type needs; 0 for one this reader does not know.
unsigned DepthOfTupleType(const std::string& type)
{
    static const struct
    {
        const char* name;
        unsigned depth;
    } kTypes[] = {{"BLACKANDWHITE", 1},       {"GRAYSCALE", 1},       {"RGB", 3},
                  {"BLACKANDWHITE_ALPHA", 2}, {"GRAYSCALE_ALPHA", 2}, {"RGB_ALPHA", 4}};
    for (const auto& known : kTypes)
        if (type == known.name)
            return known.depth;
    return 0;
}

// The numeric header lines of a PAM, and the field each one sets.
struct PamField
{
    const char* keyword;
    std::uint32_t PnmHeader::*member;
    std::uint32_t maxValue;
    unsigned bit;
};

const PamField kPamFields[] = {
    {"WIDTH", &PnmHeader::width, INT_MAX, 1},
    {"HEIGHT", &PnmHeader::height, INT_MAX, 2},
    {"DEPTH", &PnmHeader::channels, 4, 4},
    {"MAXVAL", &PnmHeader::maxValue, 65535, 8},
};
constexpr unsigned kAllPamFields = 15;

const PamField* FindPamField(const std::string& keyword)
{
    for (const PamField& field : kPamFields)
        if (keyword == field.keyword)
            return &field;
    return nullptr;
}

bool ParsePamHeader(tvByteReader& reader, PnmHeader& header)
{
    unsigned seen = 0;
    std::string tupleType;
    // Every round consumes at least a byte, or ends.
    for (;;)
    {
        SkipSpaceAndComments(reader);
        if (reader.AtEnd())
            return false;
        std::string keyword;
        while (!reader.AtEnd() && !tvIsAsciiSpace(static_cast<unsigned char>(reader.Peek())) && keyword.size() < 16)
            keyword += static_cast<char>(reader.U8());
        if (keyword == "ENDHDR")
        {
            RestOfLine(reader); // the raster starts on the next line
            break;
        }
        SkipBlanks(reader);
        if (keyword == "TUPLTYPE")
        {
            // Several lines make one type, joined by a space.
            const std::string part = RestOfLine(reader);
            tupleType += tupleType.empty() ? part : " " + part;
            continue;
        }
        const PamField* field = FindPamField(keyword);
        if (!field)
            return false;
        header.*(field->member) = reader.Decimal(field->maxValue);
        seen |= field->bit;
        if (reader.Failed() || !AtNumberEnd(reader))
            return false;
    }
    const unsigned depth = header.channels;
    if (reader.Failed() || seen != kAllPamFields)
        return false;
    if (!tupleType.empty() && DepthOfTupleType(tupleType) != depth)
        return false;
    if (depth < 1 || depth > 4 || header.width == 0 || header.height == 0 || header.maxValue == 0)
        return false;
    header.rasterOffset = reader.Offset();
    return true;
}

bool ParseHeader(tvByteView bytes, PnmHeader& header)
{
    if (!tvSniffPnm(bytes))
        return false;
    tvByteReader reader(bytes);
    reader.Skip(2);
    const char kind = static_cast<char>(bytes.data[1]);
    return kind == '7' ? ParsePamHeader(reader, header) : ParseClassicHeader(reader, kind, header);
}

// The fewest bytes that can hold the raster, to refuse a short file before
// allocating its image.
std::uint64_t SmallestRaster(const PnmHeader& header)
{
    const std::uint64_t pixels = std::uint64_t(header.width) * header.height;
    if (header.bits)
        return header.plain ? pixels : (std::uint64_t(header.width) + 7) / 8 * header.height;
    const std::uint64_t samples = pixels * header.channels;
    if (header.plain)
        return 2 * samples - 1; // a digit each and a separator between
    return samples * (header.maxValue > 255 ? 2 : 1);
}

void PutGrey(unsigned char*& rgb, unsigned char value)
{
    rgb[0] = rgb[1] = rgb[2] = value;
    rgb += 3;
}

bool DecodeRawBits(tvByteReader& reader, const PnmHeader& header, unsigned char* rgb, tvRowProgress& progress)
{
    const std::size_t rowBytes = (std::size_t(header.width) + 7) / 8;
    for (std::uint32_t y = 0; y < header.height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        const tvByteView row = reader.Take(rowBytes);
        if (row.empty())
            return false;
        for (std::uint32_t x = 0; x < header.width; ++x)
            PutGrey(rgb, (row.data[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255);
    }
    return true;
}

bool DecodePlainBits(tvByteReader& reader, const PnmHeader& header, unsigned char* rgb, tvRowProgress& progress)
{
    for (std::uint32_t y = 0; y < header.height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        for (std::uint32_t x = 0; x < header.width; ++x)
        {
            // The digits need no space between them.
            SkipSpaceAndComments(reader);
            const std::uint8_t bit = reader.U8();
            if (bit != '0' && bit != '1')
                return false;
            PutGrey(rgb, bit == '1' ? 0 : 255);
        }
    }
    return !reader.Failed();
}

// Each sample, scaled to 8 bits, from next(); stops at the first row in
// which the reader failed.
template <class NextSample>
bool DecodeSamples(tvByteReader& reader, const PnmHeader& header, wxImage& image, tvRowProgress& progress,
                   NextSample next)
{
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (std::uint32_t y = 0; y < header.height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        for (std::uint32_t x = 0; x < header.width; ++x)
        {
            if (header.channels < 3)
            {
                PutGrey(rgb, next());
            }
            else
            {
                rgb[0] = next();
                rgb[1] = next();
                rgb[2] = next();
                rgb += 3;
            }
            if (alpha)
                *alpha++ = next();
        }
        if (reader.Failed())
            return false;
    }
    return true;
}

bool DecodeRaster(tvByteReader& reader, const PnmHeader& header, wxImage& image, const tvTaskStage& stage)
{
    tvRowProgress progress(stage, header.width, header.height);
    if (header.bits)
        return header.plain ? DecodePlainBits(reader, header, image.GetData(), progress)
                            : DecodeRawBits(reader, header, image.GetData(), progress);

    // Every value a sample can hold, scaled; those above maxval as maxval.
    const std::uint32_t maxValue = header.maxValue;
    std::vector<unsigned char> scaled(maxValue > 255 ? 65536 : 256, 255);
    for (std::uint32_t value = 0; value <= maxValue; ++value)
        scaled[value] = tvScaleTo8Bits(value, maxValue);

    if (header.plain)
        return DecodeSamples(reader, header, image, progress, [&]() {
            SkipSpaceAndComments(reader);
            const std::uint32_t value = reader.Decimal(UINT32_MAX);
            if (!AtNumberEnd(reader))
                reader.Fail();
            return scaled[value < maxValue ? value : maxValue];
        });
    if (maxValue > 255)
        return DecodeSamples(reader, header, image, progress, [&]() { return scaled[reader.U16BE()]; });
    return DecodeSamples(reader, header, image, progress, [&]() { return scaled[reader.U8()]; });
}

bool DecodePnm(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    PnmHeader header;
    if (!ParseHeader(bytes, header) || !tvFitsPixelLimit(header.width, header.height, maxPixels))
        return false;
    tvByteReader reader(bytes);
    reader.Seek(header.rasterOffset);
    if (reader.Remaining() < SmallestRaster(header))
        return false;

    wxImage decoded;
    const bool alpha = header.channels == 2 || header.channels == 4;
    if (!tvAllocateImage(decoded, static_cast<int>(header.width), static_cast<int>(header.height), alpha) ||
        !DecodeRaster(reader, header, decoded, stage))
        return false;
    image = decoded;
    return true;
}

} // namespace

bool tvSniffPnm(tvByteView bytes)
{
    return bytes.size >= 3 && bytes.data[0] == 'P' && bytes.data[1] >= '1' && bytes.data[1] <= '7' &&
           (tvIsAsciiSpace(bytes.data[2]) || bytes.data[2] == '#');
}

bool tvReadPnmInfo(tvByteView bytes, tvImageInfo& info)
{
    PnmHeader header;
    if (!tvFailWithoutMemory([&] { return ParseHeader(bytes, header); }))
        return false;
    info = tvImageInfo();
    info.width = static_cast<int>(header.width);
    info.height = static_cast<int>(header.height);
    info.hasAlpha = header.channels == 2 || header.channels == 4;
    return true;
}

bool tvDecodePnm(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    return tvFailWithoutMemory([&] { return DecodePnm(bytes, maxPixels, image, stage); });
}
