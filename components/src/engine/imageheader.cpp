#include "engine/imageheader.h"

#include <cstring>
#include <fstream>

#include <wx/gdicmn.h>

namespace {

// Header scans give up after this many bytes (JPEG markers, XPM comments).
constexpr std::uint64_t kMaxHeaderScan = 16 << 20;

// Sizes far past anything worth decoding; reading stops there.
constexpr std::uint64_t kMaxPnmPixels = std::uint64_t(1) << 40;
constexpr std::uint64_t kMaxGifPixels = std::uint64_t(1) << 40;

// Reads the leading bytes of an image file.
class HeaderReader
{
public:
    explicit HeaderReader(const wxString& path) : m_in(static_cast<const char*>(path.fn_str()), std::ios::binary) {}

    bool IsOk() const { return static_cast<bool>(m_in); }

    bool Read(unsigned char* buffer, std::size_t count)
    {
        m_in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(count));
        return static_cast<std::size_t>(m_in.gcount()) == count;
    }

    // The next byte, or -1 at the end.
    int Get() { return m_in.get(); }

    bool Skip(std::uint64_t count)
    {
        m_in.seekg(static_cast<std::streamoff>(count), std::ios::cur);
        return static_cast<bool>(m_in);
    }

    bool Seek(std::uint64_t offset)
    {
        m_in.seekg(static_cast<std::streamoff>(offset));
        return static_cast<bool>(m_in);
    }

    std::uint64_t Tell() { return static_cast<std::uint64_t>(m_in.tellg()); }

    std::uint64_t Size()
    {
        const std::streampos here = m_in.tellg();
        m_in.seekg(0, std::ios::end);
        const std::uint64_t size = static_cast<std::uint64_t>(m_in.tellg());
        m_in.seekg(here);
        return size;
    }

private:
    std::ifstream m_in;
};

unsigned Le16(const unsigned char* p)
{
    return p[0] | (p[1] << 8);
}

std::uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

unsigned Be16(const unsigned char* p)
{
    return (p[0] << 8) | p[1];
}

std::uint32_t Be32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

bool SetSize(tvImageHeaderSize& declared, std::uint64_t width, std::uint64_t height)
{
    declared.width = width;
    declared.height = height;
    const std::uint64_t kSide = std::uint64_t(1) << 31;
    declared.pixels = width < kSide && height < kSide ? width * height : UINT64_MAX;
    return width > 0 && height > 0;
}

bool ReadPng(HeaderReader& in, tvImageHeaderSize& declared)
{
    static const unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char header[24];
    if (!in.Read(header, sizeof header) || std::memcmp(header, kSignature, 8) != 0 ||
        std::memcmp(header + 12, "IHDR", 4) != 0)
        return false;
    return SetSize(declared, Be32(header + 16), Be32(header + 20));
}

bool SkipGifSubBlocks(HeaderReader& in)
{
    for (;;)
    {
        const int length = in.Get();
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        if (!in.Skip(length))
            return false;
    }
}

// The decoder keeps every frame of an animation, so all of them count.
bool ReadGif(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char screen[13];
    if (!in.Read(screen, sizeof screen) ||
        (std::memcmp(screen, "GIF87a", 6) != 0 && std::memcmp(screen, "GIF89a", 6) != 0))
        return false;
    if (screen[10] & 0x80)
        in.Skip(3u << ((screen[10] & 7) + 1));

    bool first = true;
    for (;;)
    {
        const int block = in.Get();
        if (block == 0x2C)
        {
            unsigned char frame[9];
            if (!in.Read(frame, sizeof frame))
                break;
            const std::uint64_t width = Le16(frame + 4), height = Le16(frame + 6);
            if (first && !SetSize(declared, width, height))
                return false;
            if (!first)
                declared.pixels += width * height;
            first = false;
            if (declared.pixels > kMaxGifPixels)
                return true;
            if (frame[8] & 0x80)
                in.Skip(3u << ((frame[8] & 7) + 1));
            if (in.Get() < 0 || !SkipGifSubBlocks(in))
                break;
        }
        else if (block == 0x21)
        {
            if (in.Get() < 0 || !SkipGifSubBlocks(in))
                break;
        }
        else
        {
            // The trailer, or the point where a damaged file stops making
            // sense to the decoder as well.
            break;
        }
    }
    return declared.pixels > 0;
}

bool ReadBmp(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char header[26];
    if (!in.Read(header, sizeof header) || header[0] != 'B' || header[1] != 'M')
        return false;
    const std::uint32_t infoSize = Le32(header + 14);
    if (infoSize == 12)
        return SetSize(declared, Le16(header + 18), Le16(header + 20));
    if (infoSize < 16)
        return false;
    const std::int64_t width = static_cast<std::int32_t>(Le32(header + 18));
    const std::int64_t height = static_cast<std::int32_t>(Le32(header + 22));
    // A negative height means top-down rows.
    return width > 0 && SetSize(declared, width, height < 0 ? -height : height);
}

bool ReadPcx(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char header[12];
    if (!in.Read(header, sizeof header) || header[0] != 0x0A)
        return false;
    const unsigned xmin = Le16(header + 4), ymin = Le16(header + 6);
    const unsigned xmax = Le16(header + 8), ymax = Le16(header + 10);
    if (xmax < xmin || ymax < ymin)
        return false;
    return SetSize(declared, xmax - xmin + 1, ymax - ymin + 1);
}

// A decimal number of a PNM header, after white space and comments.
bool ReadPnmNumber(HeaderReader& in, std::uint64_t& value)
{
    int c = in.Get();
    for (;;)
    {
        if (c == '#')
        {
            while (c >= 0 && c != '\n' && c != '\r')
                c = in.Get();
        }
        else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
        {
            c = in.Get();
        }
        else
        {
            break;
        }
    }
    if (c < '0' || c > '9')
        return false;
    value = 0;
    for (int digits = 0; c >= '0' && c <= '9'; c = in.Get())
    {
        // Anything this long is far beyond the limit anyway.
        if (++digits > 12)
            return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

// The decoder takes whatever a short file holds for the whole picture, so
// a file too short for its header's size counts as unreadable; it is
// uncompressed, so the least it needs is known.
bool ReadPnm(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char magic[2];
    if (!in.Read(magic, sizeof magic) || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6')
        return false;
    const int kind = magic[1] - '0';
    std::uint64_t width = 0, height = 0, maxValue = 1;
    if (!ReadPnmNumber(in, width) || !ReadPnmNumber(in, height) ||
        (kind != 1 && kind != 4 && !ReadPnmNumber(in, maxValue)))
        return false;
    // Bounded first, so the sums below cannot overflow.
    if (!SetSize(declared, width, height) || declared.pixels > kMaxPnmPixels || maxValue == 0 || maxValue > 65535)
        return false;
    // The decoder reads every binary sample as one byte: two-byte samples
    // would come out as a wrong (mostly black) picture. It scales the text
    // forms' numbers to 8 bits correctly.
    if ((kind == 5 || kind == 6) && maxValue > 255)
        return false;

    const std::uint64_t channels = kind == 3 || kind == 6 ? 3 : 1;
    const std::uint64_t samples = declared.pixels * channels;
    std::uint64_t needed = 0;
    switch (kind)
    {
    case 1: needed = samples; break;                     // digits need no separators
    case 2: case 3: needed = 2 * samples - 1; break;     // a digit and a separator each
    case 4: needed = height * ((width + 7) / 8); break;
    default: needed = samples; break;
    }
    const std::uint64_t headerEnd = in.Tell();
    const std::uint64_t size = in.Size();
    return headerEnd <= size && size - headerEnd >= needed;
}

// The values line, the first string of the array, gives width and height.
bool ReadXpm(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char magic[9];
    if (!in.Read(magic, sizeof magic) || std::memcmp(magic, "/* XPM */", 9) != 0)
        return false;
    bool inComment = false;
    int previous = 0;
    for (std::uint64_t scanned = 0; scanned < kMaxHeaderScan; ++scanned)
    {
        const int c = in.Get();
        if (c < 0)
            return false;
        if (inComment)
        {
            inComment = !(previous == '*' && c == '/');
            // The star of "/*/" opens a comment but does not close it.
            previous = inComment ? c : 0;
            continue;
        }
        if (previous == '/' && c == '*')
        {
            inComment = true;
            previous = 0;
            continue;
        }
        if (c == '"')
        {
            std::uint64_t width = 0, height = 0;
            if (!ReadPnmNumber(in, width) || !ReadPnmNumber(in, height))
                return false;
            return SetSize(declared, width, height);
        }
        previous = c;
    }
    return false;
}

// Width and length from the first directory, which is the one decoded.
bool ReadTiff(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char header[16];
    if (!in.Read(header, 8))
        return false;
    const bool little = header[0] == 'I' && header[1] == 'I';
    if (!little && !(header[0] == 'M' && header[1] == 'M'))
        return false;
    auto u16 = [little](const unsigned char* p) { return little ? Le16(p) : Be16(p); };
    auto u32 = [little](const unsigned char* p) { return little ? Le32(p) : Be32(p); };
    auto u64 = [&](const unsigned char* p) {
        return little ? (std::uint64_t(u32(p + 4)) << 32) | u32(p) : (std::uint64_t(u32(p)) << 32) | u32(p + 4);
    };

    const unsigned version = u16(header + 2);
    const bool big = version == 43;
    if (!big && version != 42)
        return false;
    std::uint64_t directory = u32(header + 4);
    if (big)
    {
        if (!in.Read(header + 8, 8) || u16(header + 4) != 8)
            return false;
        directory = u64(header + 8);
    }

    unsigned char countField[8];
    if (!in.Seek(directory) || !in.Read(countField, big ? 8 : 2))
        return false;
    const std::uint64_t count = big ? u64(countField) : u16(countField);
    std::uint64_t width = 0, height = 0;
    for (std::uint64_t i = 0; i < count && i < 4096; ++i)
    {
        unsigned char entry[20];
        if (!in.Read(entry, big ? 20 : 12))
            return false;
        const unsigned tag = u16(entry), type = u16(entry + 2);
        if (tag != 256 && tag != 257)
            continue;
        const unsigned char* value = entry + (big ? 12 : 8);
        std::uint64_t number = 0;
        if (type == 3)
            number = u16(value);
        else if (type == 4)
            number = u32(value);
        else if (type == 16 && big)
            number = u64(value);
        (tag == 256 ? width : height) = number;
        if (width && height)
            break;
    }
    return SetSize(declared, width, height);
}

bool IsJpegFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadJpeg(HeaderReader& in, tvImageHeaderSize& declared)
{
    unsigned char soi[2];
    if (!in.Read(soi, sizeof soi) || soi[0] != 0xFF || soi[1] != 0xD8)
        return false;
    while (in.Tell() < kMaxHeaderScan)
    {
        // Like the decoder, step over stray bytes and fill bytes before a
        // marker.
        int c = in.Get();
        while (c >= 0 && c != 0xFF)
            c = in.Get();
        while (c == 0xFF)
            c = in.Get();
        if (c < 0)
            return false;
        const int marker = c;
        if (marker == 0 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8))
            continue;
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        unsigned char length[2];
        if (!in.Read(length, sizeof length) || Be16(length) < 2)
            return false;
        if (IsJpegFrameMarker(marker))
        {
            unsigned char frame[5];
            if (!in.Read(frame, sizeof frame))
                return false;
            return SetSize(declared, Be16(frame + 3), Be16(frame + 1));
        }
        if (!in.Skip(Be16(length) - 2))
            return false;
    }
    return false;
}

} // namespace

bool tvReadImageHeaderSize(const wxString& file, int type, tvImageHeaderSize& declared)
{
    HeaderReader in(file);
    if (!in.IsOk())
        return false;
    switch (type)
    {
    case wxBITMAP_TYPE_JPEG: return ReadJpeg(in, declared);
    case wxBITMAP_TYPE_PNG: return ReadPng(in, declared);
    case wxBITMAP_TYPE_GIF: return ReadGif(in, declared);
    case wxBITMAP_TYPE_BMP: return ReadBmp(in, declared);
    case wxBITMAP_TYPE_PCX: return ReadPcx(in, declared);
    case wxBITMAP_TYPE_PNM: return ReadPnm(in, declared);
    case wxBITMAP_TYPE_XPM: return ReadXpm(in, declared);
    case wxBITMAP_TYPE_TIFF: return ReadTiff(in, declared);
    default: return false;
    }
}
