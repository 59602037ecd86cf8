#include "engine/pixelchannels.h"

namespace {

const tvPixelFields kNoFields = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, 0};

} // namespace

const tvPixelFields& tvFieldsOf(tvPixelFormat format)
{
    // red, green, blue, alpha: {shift, bits}
    static const tvPixelFields kRgb565 = {{11, 5}, {5, 6}, {0, 5}, {0, 0}, 0};
    static const tvPixelFields kBgr565 = {{0, 5}, {5, 6}, {11, 5}, {0, 0}, 0};
    static const tvPixelFields kRgb888 = {{16, 8}, {8, 8}, {0, 8}, {0, 0}, 0};
    static const tvPixelFields kBgr888 = {{0, 8}, {8, 8}, {16, 8}, {0, 0}, 0};
    static const tvPixelFields kArgb8888 = {{16, 8}, {8, 8}, {0, 8}, {24, 8}, 0};
    static const tvPixelFields kRgba8888 = {{24, 8}, {16, 8}, {8, 8}, {0, 8}, 0};
    static const tvPixelFields kBgra8888 = {{8, 8}, {16, 8}, {24, 8}, {0, 8}, 0};
    static const tvPixelFields kXrgb8888 = {{16, 8}, {8, 8}, {0, 8}, {0, 0}, 0xff000000u};
    static const tvPixelFields kRgb565A8 = {{11, 5}, {5, 6}, {0, 5}, {16, 8}, 0};
    static const tvPixelFields kRgb332 = {{5, 3}, {2, 3}, {0, 2}, {0, 0}, 0};
    switch (format)
    {
    case tvPixelFormat::RGB565: return kRgb565;
    case tvPixelFormat::BGR565: return kBgr565;
    case tvPixelFormat::RGB888: return kRgb888;
    case tvPixelFormat::BGR888: return kBgr888;
    case tvPixelFormat::ARGB8888: return kArgb8888;
    case tvPixelFormat::RGBA8888: return kRgba8888;
    case tvPixelFormat::BGRA8888: return kBgra8888;
    case tvPixelFormat::XRGB8888: return kXrgb8888;
    case tvPixelFormat::RGB565A8: return kRgb565A8;
    case tvPixelFormat::RGB332: return kRgb332;
    default: return kNoFields;
    }
}

int tvExpandLevel(int level, int bits)
{
    if (bits <= 0)
        return 0;
    if (bits >= 8)
        return level;
    // The level's bits from the top, again and again, until 8 are filled.
    int value = 0;
    for (int at = 8 - bits; at > -bits; at -= bits)
        value |= at >= 0 ? level << at : level >> -at;
    return value & 0xff;
}

std::uint32_t tvPackFields(const tvPixelFields& fields, int red, int green, int blue, int alpha)
{
    std::uint32_t word = fields.fixed;
    word |= std::uint32_t(red) << fields.red.shift;
    word |= std::uint32_t(green) << fields.green.shift;
    word |= std::uint32_t(blue) << fields.blue.shift;
    if (fields.alpha.bits > 0)
        word |= std::uint32_t(alpha) << fields.alpha.shift;
    return word;
}

void tvUnpackFields(const tvPixelFields& fields, std::uint32_t word, unsigned char rgba[4])
{
    const tvChannelField* channels[4] = {&fields.red, &fields.green, &fields.blue, &fields.alpha};
    for (int index = 0; index < 4; ++index)
    {
        const tvChannelField& field = *channels[index];
        rgba[index] = field.bits == 0
                          ? 255
                          : static_cast<unsigned char>(tvExpandLevel(
                                static_cast<int>((word >> field.shift) & ((1u << field.bits) - 1)), field.bits));
    }
}

std::uint32_t tvColourWord(tvPixelFormat format, std::uint32_t argb)
{
    const tvPixelFields& fields = tvFieldsOf(format);
    const auto top = [argb](int shift, const tvChannelField& field) {
        return static_cast<int>((argb >> shift) & 0xff) >> (8 - field.bits);
    };
    return tvPackFields(fields, top(16, fields.red), top(8, fields.green), top(0, fields.blue),
                        fields.alpha.bits > 0 ? top(24, fields.alpha) : 0);
}
