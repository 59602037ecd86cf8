#include <string>

#include <gtest/gtest.h>

#include "engine/bytereader.h"
#include "support/imagetesting.h"

using imagetesting::ViewOf;

TEST(ByteReader, ReadsLittleAndBigEndianWords)
{
    const std::string bytes("\x01\x02\x03\x04\xFE\xFF\xFF\xFF\x0A\x0B", 10);
    tvByteReader reader(ViewOf(bytes));
    EXPECT_EQ(reader.U16LE(), 0x0201);
    EXPECT_EQ(reader.U16BE(), 0x0304);
    EXPECT_EQ(reader.S32LE(), -2);
    EXPECT_EQ(reader.U8(), 0x0A);
    EXPECT_EQ(reader.Remaining(), 1u);
    reader.Seek(0);
    EXPECT_EQ(reader.U32LE(), 0x04030201u);
    EXPECT_FALSE(reader.Failed());
}

TEST(ByteReader, AReadPastTheEndFailsForGoodAndStaysPut)
{
    const std::string bytes("\x01\x02\x03", 3);
    tvByteReader reader(ViewOf(bytes));
    reader.Skip(2);
    EXPECT_EQ(reader.U16LE(), 0);
    EXPECT_TRUE(reader.Failed());
    EXPECT_EQ(reader.Offset(), 2u);
    // Even a read that would fit now gives nothing.
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_EQ(reader.Peek(), -1);
    EXPECT_TRUE(reader.Take(1).empty());
}

TEST(ByteReader, TakeSeekAndSkipCheckTheirBounds)
{
    const std::string bytes = "abcdef";
    struct Case
    {
        const char* name;
        void (*move)(tvByteReader&);
        bool fails;
    } cases[] = {
        {"take all", [](tvByteReader& r) { r.Take(6); }, false},
        {"take one more", [](tvByteReader& r) { r.Take(7); }, true},
        {"seek to the end", [](tvByteReader& r) { r.Seek(6); }, false},
        {"seek past it", [](tvByteReader& r) { r.Seek(7); }, true},
        {"skip a huge count", [](tvByteReader& r) { r.Skip(SIZE_MAX); }, true},
        {"skip after a seek", [](tvByteReader& r) { r.Seek(4), r.Skip(3); }, true},
    };
    for (const Case& c : cases)
    {
        tvByteReader reader(ViewOf(bytes));
        c.move(reader);
        EXPECT_EQ(reader.Failed(), c.fails) << c.name;
    }
    tvByteReader reader(ViewOf(bytes));
    reader.Skip(2);
    const tvByteView taken = reader.Take(3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(taken.data), taken.size), "cde");
    EXPECT_EQ(reader.Peek(), 'f');
}

TEST(ByteReader, ReadsDecimalNumbersWithinTheirLimit)
{
    struct Case
    {
        const char* text;
        std::uint32_t maxValue;
        bool ok;
        std::uint32_t value;
        std::size_t offsetAfter;
    } cases[] = {
        {"  42 ", 100, true, 42, 4},
        {"0007x", 100, true, 7, 4},
        {"100", 100, true, 100, 3},
        {"101", 100, false, 0, 0},
        {"4294967295", UINT32_MAX, true, UINT32_MAX, 10},
        {"4294967296", UINT32_MAX, false, 0, 0},
        {"99999999999999999999999", UINT32_MAX, false, 0, 0},
        {"-1", 100, false, 0, 0},
        {"", 100, false, 0, 0},
        {"   ", 100, false, 0, 3},
    };
    for (const Case& c : cases)
    {
        tvByteReader reader(ViewOf(c.text));
        reader.SkipSpace();
        const std::uint32_t value = reader.Decimal(c.maxValue);
        EXPECT_EQ(!reader.Failed(), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
            EXPECT_EQ(reader.Offset(), c.offsetAfter) << c.text;
        }
    }
}

TEST(ByteView, PartsStayInsideTheBytes)
{
    const std::string bytes = "/* XPM */";
    const tvByteView view = ViewOf(bytes);
    EXPECT_TRUE(view.StartsWith("/* XPM"));
    EXPECT_FALSE(view.StartsWith("/* XPM */ and more"));
    EXPECT_TRUE(view.From(9).empty());
    EXPECT_TRUE(view.From(SIZE_MAX).empty());
    EXPECT_EQ(view.From(3).size, 6u);
    EXPECT_EQ(view.First(100).size, 9u);
    EXPECT_EQ(view.First(2).size, 2u);
    EXPECT_TRUE(tvByteView().StartsWith(""));
}
