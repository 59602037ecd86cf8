#include "engine/xpmreader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/xpmcolour.h"

namespace {

constexpr std::uint32_t kMaxCharsPerPixel = 8;
const char kMagic[] = "/* XPM */";

// The string literals of the C text, one after another; comments between
// them are skipped, quotes inside comments included.
class XpmStrings
{
public:
    explicit XpmStrings(tvByteView text) : m_text(text) {}

    // The next string's characters; false when there is none, or it has no
    // closing quote.
    bool Next(tvByteView& string);

    std::size_t Remaining() const { return m_text.size - m_position; }

private:
    // Moves past the comment starting at m_position; false when it does not
    // end.
    bool SkipComment();

    tvByteView m_text;
    std::size_t m_position = 0;
};

bool XpmStrings::Next(tvByteView& string)
{
    const unsigned char* data = m_text.data;
    const std::size_t size = m_text.size;
    while (m_position < size)
    {
        const unsigned char c = data[m_position];
        if (c == '"')
        {
            const std::size_t start = m_position + 1;
            const void* close = std::memchr(data + start, '"', size - start);
            if (!close)
                break;
            const std::size_t end = static_cast<std::size_t>(static_cast<const unsigned char*>(close) - data);
            string = tvByteView(data + start, end - start);
            m_position = end + 1;
            return true;
        }
        if (c == '/' && m_position + 1 < size && (data[m_position + 1] == '*' || data[m_position + 1] == '/'))
        {
            if (!SkipComment())
                break;
            continue;
        }
        ++m_position;
    }
    m_position = size;
    return false;
}

bool XpmStrings::SkipComment()
{
    const unsigned char* data = m_text.data;
    const std::size_t size = m_text.size;
    if (data[m_position + 1] == '/')
    {
        const void* end = std::memchr(data + m_position, '\n', size - m_position);
        m_position = end ? static_cast<std::size_t>(static_cast<const unsigned char*>(end) - data) + 1 : size;
        return true;
    }
    for (std::size_t at = m_position + 2; at + 1 < size; ++at)
        if (data[at] == '*' && data[at + 1] == '/')
        {
            m_position = at + 2;
            return true;
        }
    return false;
}

struct XpmValues
{
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t colours = 0;
    std::uint32_t charsPerPixel = 0;
};

bool ParseValues(tvByteView string, XpmValues& values)
{
    tvByteReader reader(string);
    const auto number = [&reader](std::uint32_t maxValue) {
        reader.SkipSpace();
        const std::uint32_t value = reader.Decimal(maxValue);
        if (!reader.AtEnd() && !tvIsAsciiSpace(static_cast<unsigned char>(reader.Peek())))
            reader.Fail();
        return value;
    };
    values.width = number(INT_MAX);
    values.height = number(INT_MAX);
    values.colours = number(UINT32_MAX);
    values.charsPerPixel = number(kMaxCharsPerPixel);
    return !reader.Failed() && values.width > 0 && values.height > 0 && values.colours > 0 && values.charsPerPixel > 0;
}

// A pixel's characters as one number: at most eight of them.
std::uint64_t PackKey(const unsigned char* chars, unsigned count)
{
    std::uint64_t key = 0;
    for (unsigned i = 0; i < count; ++i)
        key |= std::uint64_t(chars[i]) << (8 * i);
    return key;
}

// The words of a colour string after its key characters: key words (c, m,
// g4, g, s) each followed by a value of one or more words. The value used
// is the first there is of c, g, g4, m.
bool ColourValue(tvByteView words, std::string& value)
{
    static const char* const kKeys[] = {"c", "g", "g4", "m", "s"};
    constexpr int kUsable = 4;
    std::string values[5];
    int key = -1;
    std::size_t at = 0;
    while (at < words.size)
    {
        while (at < words.size && tvIsAsciiSpace(words.data[at]))
            ++at;
        const std::size_t start = at;
        while (at < words.size && !tvIsAsciiSpace(words.data[at]))
            ++at;
        if (start == at)
            break;
        const std::string word(reinterpret_cast<const char*>(words.data + start), at - start);
        const auto* found = std::find(std::begin(kKeys), std::end(kKeys), word);
        if (found != std::end(kKeys))
        {
            key = static_cast<int>(found - std::begin(kKeys));
            values[key].clear();
        }
        else if (key < 0)
        {
            return false;
        }
        else
        {
            values[key] += values[key].empty() ? word : " " + word;
        }
    }
    for (int i = 0; i < kUsable; ++i)
        if (!values[i].empty())
        {
            value = values[i];
            return true;
        }
    return false;
}

// The colour table, one entry per distinct key.
struct XpmColourTable
{
    std::vector<std::uint64_t> keys;
    std::vector<tvXpmColour> colours;

    bool HasTransparent() const
    {
        return std::any_of(colours.begin(), colours.end(), [](const tvXpmColour& c) { return c.transparent; });
    }
};

// The values and colour strings; strings is left at the first row. A file
// may hold millions of colours: the task is looked at every few thousand.
bool ParseHead(tvByteView bytes, XpmStrings& strings, XpmValues& values, XpmColourTable& table,
               const tvTaskStage& stage)
{
    tvByteView string;
    if (!tvSniffXpm(bytes) || !strings.Next(string) || !ParseValues(string, values))
        return false;
    std::unordered_map<std::uint64_t, std::size_t> indexOfKey;
    for (std::uint32_t i = 0; i < values.colours; ++i)
    {
        if (i % 4096 == 4095 && stage.IsCancelled())
            return false;
        std::string value;
        tvXpmColour colour;
        if (!strings.Next(string) || string.size < values.charsPerPixel ||
            !ColourValue(string.From(values.charsPerPixel), value) || !tvParseXpmColour(value, colour))
            return false;
        const std::uint64_t key = PackKey(string.data, values.charsPerPixel);
        const auto known = indexOfKey.find(key);
        if (known != indexOfKey.end())
        {
            table.colours[known->second] = colour;
            continue;
        }
        indexOfKey.emplace(key, table.keys.size());
        table.keys.push_back(key);
        table.colours.push_back(colour);
    }
    return true;
}

// From a pixel's characters to its colour's index (-1 for none): a direct
// array for one and two characters a pixel, an open-addressing hash table
// for more.
class XpmKeyIndex
{
public:
    XpmKeyIndex(const std::vector<std::uint64_t>& keys, unsigned charsPerPixel) : m_charsPerPixel(charsPerPixel)
    {
        if (charsPerPixel <= 2)
        {
            m_direct.assign(std::size_t(1) << (8 * charsPerPixel), -1);
            for (std::size_t i = 0; i < keys.size(); ++i)
                m_direct[static_cast<std::size_t>(keys[i])] = static_cast<std::int32_t>(i);
            return;
        }
        std::size_t capacity = 16;
        while (capacity < 2 * keys.size())
            capacity *= 2;
        m_mask = capacity - 1;
        m_slots.assign(capacity, Slot());
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            std::size_t slot = HashSlot(keys[i]);
            while (m_slots[slot].index >= 0)
                slot = (slot + 1) & m_mask;
            m_slots[slot] = {keys[i], static_cast<std::int32_t>(i)};
        }
    }

    std::int32_t OneChar(const unsigned char* chars) const { return m_direct[chars[0]]; }

    std::int32_t TwoChars(const unsigned char* chars) const { return m_direct[chars[0] | chars[1] << 8]; }

    std::int32_t Hashed(const unsigned char* chars) const
    {
        const std::uint64_t key = PackKey(chars, m_charsPerPixel);
        // Half the slots at most are taken, so an empty one ends the search.
        for (std::size_t slot = HashSlot(key);; slot = (slot + 1) & m_mask)
            if (m_slots[slot].index < 0 || m_slots[slot].key == key)
                return m_slots[slot].index;
    }

private:
    struct Slot
    {
        std::uint64_t key = 0;
        std::int32_t index = -1;
    };

    std::size_t HashSlot(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & m_mask;
    }

    unsigned m_charsPerPixel;
    std::vector<std::int32_t> m_direct;
    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
};

// Every row through find, the index lookup for this many characters a
// pixel.
template <class Find>
bool DecodeRowsWith(XpmStrings& strings, const XpmValues& values, const std::vector<tvXpmColour>& colours,
                    unsigned char* rgb, const tvTaskStage& stage, Find find)
{
    const std::size_t rowChars = std::size_t(values.width) * values.charsPerPixel;
    tvRowProgress progress(stage, values.width, values.height);
    for (std::uint32_t y = 0; y < values.height; ++y)
    {
        if (!progress.Continue(y))
            return false;
        tvByteView row;
        if (!strings.Next(row) || row.size < rowChars)
            return false;
        const unsigned char* chars = row.data;
        for (std::uint32_t x = 0; x < values.width; ++x, chars += values.charsPerPixel, rgb += 3)
        {
            const std::int32_t found = find(chars);
            if (found < 0)
                return false;
            const tvXpmColour& colour = colours[static_cast<std::size_t>(found)];
            rgb[0] = colour.red;
            rgb[1] = colour.green;
            rgb[2] = colour.blue;
        }
    }
    return true;
}

// The first colour from black upwards that no opaque entry uses, given to
// the transparent entries; false when every colour is taken.
bool ChooseMaskColour(std::vector<tvXpmColour>& colours, std::uint32_t& mask)
{
    std::vector<std::uint32_t> used;
    for (const tvXpmColour& c : colours)
        if (!c.transparent)
            used.push_back(std::uint32_t(c.red) << 16 | c.green << 8 | c.blue);
    std::sort(used.begin(), used.end());
    mask = 0;
    for (std::uint32_t colour : used)
    {
        if (colour > mask)
            break;
        if (colour == mask)
            ++mask;
    }
    if (mask > 0xFFFFFF)
        return false;
    for (tvXpmColour& c : colours)
        if (c.transparent)
        {
            c.red = static_cast<unsigned char>(mask >> 16);
            c.green = static_cast<unsigned char>(mask >> 8);
            c.blue = static_cast<unsigned char>(mask);
        }
    return true;
}

bool DecodeRows(XpmStrings& strings, const XpmValues& values, const XpmColourTable& table, wxImage& image,
                const tvTaskStage& stage)
{
    const XpmKeyIndex index(table.keys, values.charsPerPixel);
    unsigned char* rgb = image.GetData();
    switch (values.charsPerPixel)
    {
    case 1:
        return DecodeRowsWith(strings, values, table.colours, rgb, stage,
                              [&index](const unsigned char* chars) { return index.OneChar(chars); });
    case 2:
        return DecodeRowsWith(strings, values, table.colours, rgb, stage,
                              [&index](const unsigned char* chars) { return index.TwoChars(chars); });
    default:
        return DecodeRowsWith(strings, values, table.colours, rgb, stage,
                              [&index](const unsigned char* chars) { return index.Hashed(chars); });
    }
}

bool ReadInfo(tvByteView bytes, tvImageInfo& info, const tvTaskStage& stage)
{
    XpmStrings strings(bytes);
    XpmValues values;
    XpmColourTable table;
    if (!ParseHead(bytes, strings, values, table, stage))
        return false;
    info = tvImageInfo();
    info.width = static_cast<int>(values.width);
    info.height = static_cast<int>(values.height);
    info.hasMask = table.HasTransparent();
    return true;
}

bool Decode(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    XpmStrings strings(bytes);
    XpmValues values;
    XpmColourTable table;
    if (!ParseHead(bytes, strings, values, table, stage) || !tvFitsPixelLimit(values.width, values.height, maxPixels))
        return false;
    // Each row needs its characters and two quotes.
    const std::uint64_t rowSize = std::uint64_t(values.width) * values.charsPerPixel + 2;
    const std::uint64_t smallestRows = rowSize * values.height;
    std::uint32_t mask = 0;
    const bool masked = table.HasTransparent();
    if (strings.Remaining() < smallestRows || (masked && !ChooseMaskColour(table.colours, mask)))
        return false;

    wxImage decoded;
    if (!tvAllocateImage(decoded, static_cast<int>(values.width), static_cast<int>(values.height), false) ||
        !DecodeRows(strings, values, table, decoded, stage))
        return false;
    if (masked)
        decoded.SetMaskColour(static_cast<unsigned char>(mask >> 16), static_cast<unsigned char>(mask >> 8),
                              static_cast<unsigned char>(mask));
    image = decoded;
    return true;
}

} // namespace

bool tvSniffXpm(tvByteView bytes)
{
    std::size_t start = 0;
    while (start < bytes.size && tvIsAsciiSpace(bytes.data[start]))
        ++start;
    return bytes.From(start).StartsWith(kMagic);
}

// The colour table takes memory as the file's colours count: a file of
// millions of them may ask for more than there is.
bool tvReadXpmInfo(tvByteView bytes, tvImageInfo& info, const tvTaskStage& stage)
{
    return tvFailWithoutMemory([&] { return ReadInfo(bytes, info, stage); });
}

bool tvDecodeXpm(tvByteView bytes, std::uint64_t maxPixels, wxImage& image, const tvTaskStage& stage)
{
    return tvFailWithoutMemory([&] { return Decode(bytes, maxPixels, image, stage); });
}
