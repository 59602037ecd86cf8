// Where the pixel arrays put each pixel: small pictures made by hand (a
// pixel in each corner, a diagonal line, a few greys) and the bytes a
// display expects of them, written out: rows and vertical pages, most and
// least significant bit first, odd widths, padded rows, planes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/image.h>

#include "engine/pixelarray.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of the given size whose pixel (x, y) is colour(x, y),
// 0xAARRGGBB; alpha only where some pixel is not opaque.
wxImage Picture(int width, int height, const std::function<std::uint32_t(int, int)>& colour)
{
    wxImage image(width, height, false);
    bool transparent = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            transparent = transparent || (colour(x, y) >> 24) != 0xff;
    if (transparent)
        image.SetAlpha();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const std::uint32_t c = colour(x, y);
            image.SetRGB(x, y, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
            if (transparent)
                image.SetAlpha(x, y, static_cast<unsigned char>(c >> 24));
        }
    return image;
}

// White in the four corners, black elsewhere.
wxImage Corners(int width, int height)
{
    return Picture(width, height, [width, height](int x, int y) {
        return (x == 0 || x == width - 1) && (y == 0 || y == height - 1) ? 0xffffffffu : 0xff000000u;
    });
}

wxImage Diagonal(int side)
{
    return Picture(side, side, [](int x, int y) { return x == y ? 0xffffffffu : 0xff000000u; });
}

// Greys, row by row.
wxImage Greys(int width, const std::vector<int>& levels)
{
    return Picture(width, static_cast<int>(levels.size()) / width, [width, &levels](int x, int y) {
        const std::uint32_t v = static_cast<std::uint32_t>(levels[y * width + x]);
        return 0xff000000u | v << 16 | v << 8 | v;
    });
}

Bytes Repeat(const Bytes& bytes, int times)
{
    Bytes all;
    for (int i = 0; i < times; ++i)
        all.insert(all.end(), bytes.begin(), bytes.end());
    return all;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

tvPixelFormatSpec Spec(tvPixelFormat format, tvPixelLayout layout = tvPixelLayout::Rows,
                       tvBitOrder order = tvBitOrder::Auto, int strideAlign = 1)
{
    tvPixelFormatSpec spec;
    spec.format = format;
    spec.layout = layout;
    spec.bitOrder = order;
    spec.strideAlign = strideAlign;
    return spec;
}

struct LayoutCase
{
    const char* name;
    wxImage picture;
    tvPixelFormatSpec spec;
    std::uint64_t stride;
    Bytes expected;
};

TEST(PixelLayout, PutsEachPixelWhereTheDisplayExpectsIt)
{
    const Bytes zeros2 = {0x00, 0x00};
    const Bytes none11(11, 0x00);
    tvPixelFormatSpec big888 = Spec(tvPixelFormat::RGB888, tvPixelLayout::Rows, tvBitOrder::Auto, 4);
    big888.byteOrder = tvByteOrder::Big;
    tvPixelFormatSpec threshold = Spec(tvPixelFormat::Alpha1);
    threshold.threshold = 200;

    const LayoutCase kCases[] = {
        // 11 pixels a row take two bytes; the last five bits are padding.
        {"corners, rows, msb first", Corners(11, 9), Spec(tvPixelFormat::Grey1), 2,
         Join({{0x80, 0x20}, Repeat(zeros2, 7), {0x80, 0x20}})},
        {"corners, rows, lsb first", Corners(11, 9),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::Rows, tvBitOrder::LsbFirst), 2,
         Join({{0x01, 0x04}, Repeat(zeros2, 7), {0x01, 0x04}})},
        {"corners, rows padded to 4 bytes", Corners(11, 9),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::Rows, tvBitOrder::MsbFirst, 4), 4,
         Join({{0x80, 0x20, 0x00, 0x00}, Repeat({0, 0, 0, 0}, 7), {0x80, 0x20, 0x00, 0x00}})},
        // Nine rows make two pages; the second holds row 8 alone, in its
        // top bit, the least significant one.
        {"corners, vertical pages", Corners(11, 9), Spec(tvPixelFormat::Grey1, tvPixelLayout::VerticalPages), 11,
         Join({{0x01}, Bytes(9, 0x00), {0x01}, {0x01}, Bytes(9, 0x00), {0x01}})},
        {"corners, vertical pages, msb first", Corners(11, 9),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::VerticalPages, tvBitOrder::MsbFirst), 11,
         Join({{0x80}, Bytes(9, 0x00), {0x80}, {0x80}, Bytes(9, 0x00), {0x80}})},
        {"corners, vertical pages padded to 4 bytes", Corners(11, 9),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::VerticalPages, tvBitOrder::Auto, 4), 12,
         Join({{0x01}, Bytes(9, 0x00), {0x01, 0x00}, {0x01}, Bytes(9, 0x00), {0x01, 0x00}})},
        {"corners, 16 rows are two whole pages",
         Corners(3, 16),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::VerticalPages),
         3,
         {0x01, 0x00, 0x01, 0x80, 0x00, 0x80}},
        {"diagonal, vertical pages",
         Diagonal(8),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::VerticalPages),
         8,
         {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {"diagonal, rows",
         Diagonal(8),
         Spec(tvPixelFormat::Grey1),
         1,
         {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}},
        {"diagonal, rows, lsb first",
         Diagonal(8),
         Spec(tvPixelFormat::Grey1, tvPixelLayout::Rows, tvBitOrder::LsbFirst),
         1,
         {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {"alpha1 of an opaque picture sets every bit", Diagonal(8),
         Spec(tvPixelFormat::Alpha1, tvPixelLayout::VerticalPages), 8, Bytes(8, 0xff)},
        // Greys keep their top bits: 0x55 is 5 in 4 bits, 1 in 2.
        {"greys, 4 bits, odd width",
         Greys(3, {0x00, 0x55, 0xaa, 0xff, 0x11, 0x88}),
         Spec(tvPixelFormat::Grey4),
         2,
         {0x05, 0xa0, 0xf1, 0x80}},
        {"greys, 4 bits, lsb first",
         Greys(3, {0x00, 0x55, 0xaa, 0xff, 0x11, 0x88}),
         Spec(tvPixelFormat::Grey4, tvPixelLayout::Rows, tvBitOrder::LsbFirst),
         2,
         {0x50, 0x0a, 0x1f, 0x08}},
        {"greys, 2 bits", Greys(3, {0x00, 0x55, 0xaa, 0xff, 0x11, 0x88}), Spec(tvPixelFormat::Grey2), 1, {0x18, 0xc8}},
        {"greys, 2 bits, lsb first",
         Greys(3, {0x00, 0x55, 0xaa, 0xff, 0x11, 0x88}),
         Spec(tvPixelFormat::Grey2, tvPixelLayout::Rows, tvBitOrder::LsbFirst),
         1,
         {0x24, 0x23}},
        {"greys, 8 bits, rows padded to 2 bytes",
         Greys(3, {0x00, 0x55, 0xaa, 0xff, 0x11, 0x88}),
         Spec(tvPixelFormat::Grey8, tvPixelLayout::Rows, tvBitOrder::Auto, 2),
         4,
         {0x00, 0x55, 0xaa, 0x00, 0xff, 0x11, 0x88, 0x00}},
        // Alpha 1 bit: set from the threshold up.
        {"alpha, 1 bit, threshold 200",
         Picture(4, 1,
                 [](int x, int) {
                     return std::uint32_t(std::vector<int>{0, 127, 200, 255}[x]) << 24;
                 }),
         threshold,
         1,
         {0x30}},
        {"alpha, 1 bit, threshold 128",
         Picture(4, 1,
                 [](int x, int) {
                     return std::uint32_t(std::vector<int>{0, 127, 128, 255}[x]) << 24;
                 }),
         Spec(tvPixelFormat::Alpha1),
         1,
         {0x30}},
        // 5 pixels of 3 bytes, and one byte of padding to 16.
        {"rgb888 big-endian, rows padded to 4 bytes",
         Picture(5, 2, [](int x, int y) { return 0xff000000u | std::uint32_t(0x102030 * (x + 1) + 0x808080 * y); }),
         big888,
         16,
         {0x10, 0x20, 0x30, 0x20, 0x40, 0x60, 0x30, 0x60, 0x90, 0x40, 0x80, 0xc0, 0x50, 0xa0, 0xf0, 0x00,
          0x90, 0xa0, 0xb0, 0xa0, 0xc0, 0xe0, 0xb0, 0xe1, 0x10, 0xc1, 0x01, 0x40, 0xd1, 0x21, 0x70, 0x00}},
        // A colour plane of RGB565 words, then the alpha plane.
        {"rgb565a8 planes, rows padded to 4 bytes",
         Picture(3, 2, [](int x, int y) { return std::uint32_t(0x20 + x + 16 * y) << 24 | (x == 1 ? 0xff0000 : 0); }),
         Spec(tvPixelFormat::RGB565A8, tvPixelLayout::Rows, tvBitOrder::Auto, 4),
         8,
         {0x00, 0x00, 0x00, 0xf8, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf8,
          0x00, 0x00, 0x00, 0x00, 0x20, 0x21, 0x22, 0x00, 0x30, 0x31, 0x32, 0x00}},
    };
    for (const LayoutCase& c : kCases)
    {
        SCOPED_TRACE(c.name);
        tvPixelArray array;
        ASSERT_TRUE(tvEncodePixelArray(c.picture, c.spec, array));
        EXPECT_EQ(array.layout.stride, c.stride);
        EXPECT_EQ(array.data, c.expected);
        EXPECT_EQ(array.layout.dataBytes, c.expected.size());
        EXPECT_EQ(tvPixelArrayBytes(c.picture.GetSize(), c.spec), c.expected.size());
    }
}

TEST(PixelLayout, WordsLieInTheByteOrderAsked)
{
    // Red, green, blue, and a colour whose top bits differ in every
    // channel; opaque, and with alpha for the formats that keep it.
    const std::uint32_t kOpaque[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffa4b8cc};
    const std::uint32_t kTranslucent[] = {0xffff0000, 0x8000ff00, 0xff0000ff, 0x40a4b8cc};
    struct
    {
        tvPixelFormat format;
        tvByteOrder order;
        const std::uint32_t* colours;
        Bytes expected;
    } const kCases[] = {
        {tvPixelFormat::RGB565, tvByteOrder::Little, kOpaque, {0x00, 0xf8, 0xe0, 0x07, 0x1f, 0x00, 0xd9, 0xa5}},
        {tvPixelFormat::RGB565, tvByteOrder::Big, kOpaque, {0xf8, 0x00, 0x07, 0xe0, 0x00, 0x1f, 0xa5, 0xd9}},
        {tvPixelFormat::BGR565, tvByteOrder::Little, kOpaque, {0x1f, 0x00, 0xe0, 0x07, 0x00, 0xf8, 0xd4, 0xcd}},
        {tvPixelFormat::RGB332, tvByteOrder::Little, kOpaque, {0xe0, 0x1c, 0x03, 0xb7}},
        {tvPixelFormat::XRGB8888,
         tvByteOrder::Big,
         kOpaque,
         {0xff, 0xff, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff, 0xa4, 0xb8, 0xcc}},
        {tvPixelFormat::ARGB8888,
         tvByteOrder::Little,
         kTranslucent,
         {0x00, 0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0x80, 0xff, 0x00, 0x00, 0xff, 0xcc, 0xb8, 0xa4, 0x40}},
        {tvPixelFormat::RGBA8888,
         tvByteOrder::Big,
         kTranslucent,
         {0xff, 0x00, 0x00, 0xff, 0x00, 0xff, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff, 0xa4, 0xb8, 0xcc, 0x40}},
        {tvPixelFormat::BGRA8888,
         tvByteOrder::Big,
         kTranslucent,
         {0x00, 0x00, 0xff, 0xff, 0x00, 0xff, 0x00, 0x80, 0xff, 0x00, 0x00, 0xff, 0xcc, 0xb8, 0xa4, 0x40}},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(tvTraitsOf(c.format).name + std::string(c.order == tvByteOrder::Big ? " big" : " little"));
        const std::uint32_t* colours = c.colours;
        const wxImage picture = Picture(4, 1, [colours](int x, int) { return colours[x]; });
        tvPixelFormatSpec spec = Spec(c.format);
        spec.byteOrder = c.order;
        tvPixelArray array;
        ASSERT_TRUE(tvEncodePixelArray(picture, spec, array));
        EXPECT_EQ(array.data, c.expected);
    }
}

} // namespace
