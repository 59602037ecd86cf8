#include "support/fixturebuilders.h"

#include <algorithm>
#include <cstdio>

namespace fixtures {

namespace {

// How many values from start repeat as RLE runs repeat them: one value
// (RLE8) or two taking turns (RLE4); at most 255.
int RunLength(const std::vector<std::uint32_t>& row, std::size_t start, bool fourBits)
{
    int length = 1;
    while (start + length < row.size() && length < 255)
    {
        const std::uint32_t expected = fourBits && length % 2 == 1 ? row[start + 1] : row[start];
        if (fourBits && length == 1)
        {
            ++length; // any second value starts the pair
            continue;
        }
        if (row[start + length] != expected)
            break;
        ++length;
    }
    return length;
}

// Red, green and blue bytes of 0xRRGGBB.
std::string Rgb(std::uint32_t colour)
{
    return {static_cast<char>(colour >> 16), static_cast<char>(colour >> 8), static_cast<char>(colour)};
}

} // namespace

std::string Le16(unsigned value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

std::string Le32(std::uint32_t value)
{
    return Le16(value & 0xFFFF) + Le16(value >> 16);
}

std::string BuildBmp(const BmpParts& parts)
{
    const bool core = parts.infoSize == 12;
    std::string info;
    if (core)
    {
        info = Le32(12) + Le16(static_cast<unsigned>(parts.width)) + Le16(static_cast<unsigned>(parts.height)) +
               Le16(1) + Le16(parts.bitCount);
    }
    else
    {
        info = Le32(parts.infoSize) + Le32(parts.width) + Le32(parts.height) + Le16(1) + Le16(parts.bitCount) +
               Le32(parts.compression) + Le32(static_cast<std::uint32_t>(parts.pixels.size())) + Le32(2835) +
               Le32(2835) + Le32(parts.coloursUsed) + Le32(0);
        if (parts.infoSize >= 52)
            for (std::size_t i = 0; i < 4; ++i)
                info += Le32(i < parts.masks.size() ? parts.masks[i] : 0);
        info.resize(parts.infoSize, '\0');
    }
    std::string afterInfo;
    if (!core && parts.infoSize < 52)
        for (std::uint32_t mask : parts.masks)
            afterInfo += Le32(mask);
    std::string palette;
    for (std::uint32_t colour : parts.palette)
    {
        palette += {static_cast<char>(colour & 0xFF), static_cast<char>(colour >> 8 & 0xFF),
                    static_cast<char>(colour >> 16 & 0xFF)};
        if (!core)
            palette += '\0';
    }
    const std::size_t headers = 14 + info.size() + afterInfo.size() + palette.size();
    const std::size_t offset = parts.pixelOffset < 0 ? headers : static_cast<std::size_t>(parts.pixelOffset);
    return std::string(parts.signature, 2) + Le32(static_cast<std::uint32_t>(headers + parts.pixels.size())) + Le32(0) +
           Le32(static_cast<std::uint32_t>(offset)) + info + afterInfo + palette + parts.pixels;
}

std::string PackBmpRows(const std::vector<std::uint32_t>& values, int width, unsigned bitCount, bool topDown)
{
    const int height = static_cast<int>(values.size()) / width;
    std::string pixels;
    for (int fileRow = 0; fileRow < height; ++fileRow)
    {
        const int y = topDown ? fileRow : height - 1 - fileRow;
        std::string row;
        unsigned bitsUsed = 0;
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t value = values[static_cast<std::size_t>(y) * width + x];
            if (bitCount < 8)
            {
                if (bitsUsed % 8 == 0)
                    row += '\0';
                row.back() = static_cast<char>(row.back() | value << (8 - bitCount - bitsUsed % 8));
                bitsUsed += bitCount;
            }
            else if (bitCount == 8)
                row += static_cast<char>(value);
            else if (bitCount == 16)
                row += Le16(value);
            else if (bitCount == 24)
                row += Le32(value).substr(0, 3);
            else
                row += Le32(value);
        }
        row.resize((row.size() + 3) / 4 * 4, '\0');
        pixels += row;
    }
    return pixels;
}

std::string EncodeBmpRle(const std::vector<std::uint32_t>& indices, int width, bool fourBits)
{
    const auto byte = [](unsigned value) {
        return std::string(1, static_cast<char>(value));
    };
    const int height = static_cast<int>(indices.size()) / width;
    std::string stream;
    for (int y = height - 1; y >= 0; --y)
    {
        const std::vector<std::uint32_t> row(indices.begin() + static_cast<std::ptrdiff_t>(y) * width,
                                             indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
        std::size_t x = 0;
        while (x < row.size())
        {
            const int run = RunLength(row, x, fourBits);
            // A stretch of changing values, until the next run worth its bytes.
            std::size_t end = x;
            while (end < row.size() && end - x < 255 && RunLength(row, end, fourBits) < 4)
                ++end;
            if (run >= 4 || end - x < 3)
            {
                const unsigned first = row[x];
                const unsigned second = fourBits && run > 1 ? row[x + 1] : first;
                stream += byte(run) + byte(fourBits ? first << 4 | second : first);
                x += run;
                continue;
            }
            std::string literal;
            for (std::size_t i = x; i < end; ++i)
            {
                if (!fourBits)
                    literal += byte(row[i]);
                else if ((i - x) % 2 == 0)
                    literal += byte(row[i] << 4);
                else
                    literal.back() = static_cast<char>(literal.back() | row[i]);
            }
            if (literal.size() % 2 == 1)
                literal += '\0';
            stream += byte(0) + byte(static_cast<unsigned>(end - x)) + literal;
            x = end;
        }
        stream += byte(0) + byte(0);
    }
    return stream + byte(0) + byte(1);
}

std::string BuildPcx(const PcxParts& parts)
{
    std::string header = {static_cast<char>(parts.manufacturer), static_cast<char>(parts.version),
                          static_cast<char>(parts.encoding), static_cast<char>(parts.bitsPerPixel)};
    header += Le16(parts.xMin) + Le16(parts.yMin) + Le16(parts.xMax) + Le16(parts.yMax) + Le16(72) + Le16(72);
    std::string palette(48, '\0');
    for (std::size_t i = 0; i < parts.headerPalette.size() && i < 16; ++i)
        palette.replace(i * 3, 3, Rgb(parts.headerPalette[i]));
    header += palette + '\0' + static_cast<char>(parts.planes) + Le16(parts.bytesPerLine) + Le16(parts.paletteInfo);
    header.resize(128, '\0');
    std::string end;
    if (!parts.endPalette.empty())
    {
        end = '\x0C';
        for (std::uint32_t colour : parts.endPalette)
            end += Rgb(colour);
    }
    return header + parts.data + end;
}

std::string PackPcxLines(const std::vector<std::uint32_t>& values, int width, unsigned bitsPerPixel, unsigned planes,
                         unsigned bytesPerLine)
{
    const int height = static_cast<int>(values.size()) / width;
    std::string lines;
    for (int y = 0; y < height; ++y)
        for (unsigned plane = 0; plane < planes; ++plane)
        {
            std::string bytes(bytesPerLine, '\0');
            for (int x = 0; x < width; ++x)
            {
                const std::uint32_t value = values[static_cast<std::size_t>(y) * width + x];
                if (bitsPerPixel == 8)
                {
                    // Red, green, blue, alpha planes.
                    const unsigned shift = planes == 1 ? 0 : (plane < 3 ? 16 - 8 * plane : 24);
                    bytes[x] = static_cast<char>(value >> shift);
                    continue;
                }
                const unsigned part = (value >> (plane * bitsPerPixel)) & ((1u << bitsPerPixel) - 1);
                const std::size_t bit = static_cast<std::size_t>(x) * bitsPerPixel;
                bytes[bit / 8] = static_cast<char>(bytes[bit / 8] | part << (8 - bitsPerPixel - bit % 8));
            }
            lines += bytes;
        }
    return lines;
}

std::string EncodePcxRle(const std::string& bytes)
{
    std::string encoded;
    for (std::size_t i = 0; i < bytes.size();)
    {
        std::size_t run = 1;
        while (i + run < bytes.size() && run < 63 && bytes[i + run] == bytes[i])
            ++run;
        const unsigned char value = static_cast<unsigned char>(bytes[i]);
        if (run > 1 || value >= 0xC0)
            encoded += static_cast<char>(0xC0 | run);
        encoded += bytes[i];
        i += run;
    }
    return encoded;
}

namespace {

std::vector<std::uint32_t> GreyPalette()
{
    std::vector<std::uint32_t> palette;
    for (std::uint32_t level = 0; level < 256; ++level)
        palette.push_back(level * 0x010101);
    return palette;
}

} // namespace

std::string BusyBmp(int width, int height, bool runLength)
{
    BmpParts parts;
    parts.width = width;
    parts.height = height;
    parts.bitCount = 8;
    parts.palette = GreyPalette();
    std::string& pixels = parts.pixels;
    if (!runLength)
    {
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        std::size_t at = 0;
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                pixels[at++] = static_cast<char>(x ^ y);
        return BuildBmp(parts);
    }
    parts.compression = 1;
    for (int y = height - 1; y >= 0; --y)
    {
        for (int x = 0; x < width; x += 255)
        {
            pixels += static_cast<char>(std::min(255, width - x));
            pixels += static_cast<char>(x ^ y);
        }
        pixels += std::string("\0\0", 2);
    }
    pixels += std::string("\0\1", 2);
    return BuildBmp(parts);
}

std::string BusyPcx(int width, int height)
{
    PcxParts parts;
    parts.xMax = static_cast<unsigned>(width - 1);
    parts.yMax = static_cast<unsigned>(height - 1);
    parts.bytesPerLine = static_cast<unsigned>(width);
    parts.endPalette = GreyPalette();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; x += 63)
        {
            parts.data += static_cast<char>(0xC0 | std::min(63, width - x));
            parts.data += static_cast<char>(x ^ y);
        }
    return BuildPcx(parts);
}

std::string BusyPnm(int width, int height)
{
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::string pnm(header.size() + static_cast<std::size_t>(width) * static_cast<std::size_t>(height), '\0');
    pnm.replace(0, header.size(), header);
    std::size_t at = header.size();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pnm[at++] = static_cast<char>(x ^ y);
    return pnm;
}

std::string BusyXpm(int width, int height)
{
    const char* const keys = "abcdefghijklmnop";
    std::string head =
        "/* XPM */\nstatic char *busy[] = {\n\"" + std::to_string(width) + " " + std::to_string(height) + " 16 1\",\n";
    for (int level = 0; level < 16; ++level)
    {
        char colour[32];
        std::snprintf(colour, sizeof colour, "\"%c c #%02X%02X%02X\",\n", keys[level], level * 17, level * 17,
                      level * 17);
        head += colour;
    }
    const std::size_t rowSize = static_cast<std::size_t>(width) + 4; // quotes, comma, line break
    std::string xpm(head.size() + rowSize * static_cast<std::size_t>(height) + 3, '\0');
    xpm.replace(0, head.size(), head);
    std::size_t at = head.size();
    for (int y = 0; y < height; ++y)
    {
        xpm[at++] = '"';
        for (int x = 0; x < width; ++x)
            xpm[at++] = keys[(x ^ y) & 15];
        xpm[at++] = '"';
        xpm[at++] = ',';
        xpm[at++] = '\n';
    }
    xpm.replace(at, 3, "};\n");
    return xpm;
}

std::string WithExifOrientation(const std::string& jpeg, int orientation)
{
    if (jpeg.compare(0, 2, "\xFF\xD8") != 0)
        return std::string();
    // A big-endian TIFF header and a first directory of one entry:
    // Orientation (0x0112), a SHORT, count 1.
    const std::string tiff = std::string("MM\0\x2A\0\0\0\x08", 8) + std::string("\0\x01", 2) +
                             std::string("\x01\x12\0\x03\0\0\0\x01\0", 9) + static_cast<char>(orientation) +
                             std::string(2, '\0') + std::string(4, '\0');
    const std::string payload = std::string("Exif\0\0", 6) + tiff;
    const std::size_t length = payload.size() + 2;
    const std::string segment =
        std::string("\xFF\xE1") + static_cast<char>(length >> 8) + static_cast<char>(length & 0xFF) + payload;
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

std::string WebpClaiming(const std::string& webp, unsigned width, unsigned height)
{
    // RIFF header, then the VP8X chunk: flags, three reserved bytes, and
    // the canvas width and height less one, 24 bits each.
    if (webp.compare(0, 4, "RIFF") != 0 || webp.compare(12, 4, "VP8X") != 0 || webp.size() < 30)
        return std::string();
    std::string claimed = webp;
    for (std::size_t i = 0; i < 3; ++i)
    {
        claimed[24 + i] = static_cast<char>((width - 1) >> (8 * i));
        claimed[27 + i] = static_cast<char>((height - 1) >> (8 * i));
    }
    // A key frame's start code is followed by its 14-bit width and height.
    const std::size_t frame = claimed.find("VP8 ", 30);
    const std::size_t start = frame == std::string::npos ? frame : claimed.find("\x9D\x01\x2A", frame);
    if (start == std::string::npos || start + 7 > claimed.size())
        return std::string();
    claimed.replace(start + 3, 4, Le16(width) + Le16(height));
    return claimed;
}

std::string HeifClaiming(const std::string& heif, std::uint32_t width, std::uint32_t height)
{
    // "ispe", a version and flags word, then the big-endian width and height.
    const auto be32 = [](std::uint32_t value) {
        return std::string{static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    };
    std::string claimed = heif;
    bool found = false;
    for (std::size_t at = claimed.find("ispe"); at != std::string::npos && at + 16 <= claimed.size();
         at = claimed.find("ispe", at + 4))
    {
        claimed.replace(at + 8, 8, be32(width) + be32(height));
        found = true;
    }
    return found ? claimed : std::string();
}

std::string JxlClaiming(std::uint32_t width, std::uint32_t height)
{
    // Fields are packed from the lowest bit of each byte up.
    std::vector<bool> bits;
    const auto put = [&bits](std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i)
            bits.push_back((value >> i) & 1);
    };
    // Not a small size; the height less one in the 18-bit form; no aspect
    // ratio, so the width follows in the same form; all image metadata at
    // its defaults.
    put(0, 1);
    put(2, 2);
    put(height - 1, 18);
    put(0, 3);
    put(2, 2);
    put(width - 1, 18);
    put(1, 1);
    std::string stream = "\xFF\x0A";
    for (std::size_t i = 0; i < bits.size(); i += 8)
    {
        unsigned byte = 0;
        for (std::size_t j = 0; j < 8 && i + j < bits.size(); ++j)
            byte |= bits[i + j] << j;
        stream += static_cast<char>(byte);
    }
    return stream + std::string(64, '\0');
}

std::string SvgClaiming(std::uint64_t width, std::uint64_t height)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) + "' height='" +
           std::to_string(height) + "'><rect width='10' height='10' fill='red'/></svg>";
}

std::string SvgUseBomb()
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                      "width='100' height='100'><defs><rect id='l0' width='1' height='1' fill='red'/>";
    for (int level = 1; level <= 10; ++level)
    {
        svg += "<g id='l" + std::to_string(level) + "'>";
        for (int copy = 0; copy < 10; ++copy)
            svg += "<use xlink:href='#l" + std::to_string(level - 1) + "'/>";
        svg += "</g>";
    }
    return svg + "</defs><use xlink:href='#l10'/></svg>";
}

std::string SvgNested(int depth)
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
    for (int i = 0; i < depth; ++i)
        svg += "<g>";
    svg += "<rect width='10' height='10' fill='red'/>";
    for (int i = 0; i < depth; ++i)
        svg += "</g>";
    return svg + "</svg>";
}

std::string SvgEntityBomb()
{
    std::string entities = "<!ENTITY l0 'lol'>";
    for (int level = 1; level <= 10; ++level)
    {
        entities += "<!ENTITY l" + std::to_string(level) + " '";
        for (int copy = 0; copy < 10; ++copy)
            entities += "&l" + std::to_string(level - 1) + ";";
        entities += "'>";
    }
    return "<?xml version='1.0'?><!DOCTYPE svg [" + entities +
           "]><svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'><text y='20'>&l10;</text></svg>";
}

std::string SvgOfPaths(int count)
{
    std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='1000'>";
    for (int i = 0; i < count; ++i)
    {
        char path[96];
        std::snprintf(path, sizeof path, "<path d='M%d %d l10 10 l-5 7 z' fill='#%06X'/>", i % 1000, i * 7 % 1000,
                      static_cast<unsigned>(i * 2654435761u) & 0xFFFFFF);
        svg += path;
    }
    return svg + "</svg>";
}

} // namespace fixtures
