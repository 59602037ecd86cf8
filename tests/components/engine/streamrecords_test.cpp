// Block copying and attribute records.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>
#include <wx/variant.h>
#include <wx/wfstream.h>

#include "engine/attributerecords.h"
#include "engine/streamblocks.h"
#include "support/teststreams.h"
#include "support/testenv.h"

namespace {

std::string Le32(wxUint32 value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Be32(wxUint32 value)
{
    std::string bytes;
    for (int i = 3; i >= 0; --i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// A string field: little-endian byte count, then the UTF-8 bytes.
std::string Str(const std::string& utf8)
{
    return Le32(static_cast<wxUint32>(utf8.size())) + utf8;
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char c : bytes)
    {
        text += digits[c >> 4];
        text += digits[c & 15];
        text += ' ';
    }
    return text;
}

std::string Contents(const wxMemoryOutputStream& out)
{
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

std::string Pattern(size_t from, size_t count)
{
    std::string bytes;
    for (size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(PatternInputStream::ByteAt(from + i));
    return bytes;
}

// ---------------------------------------------------------------------------
// Copying

TEST(BufferedCopy, MovesExactlyTheCountInChunksOf1024)
{
    struct Case
    {
        unsigned long count;
        std::vector<size_t> chunks;
    };
    const Case cases[] = {
        {0, {}}, {1, {1}}, {1024, {1024}}, {1025, {1024, 1}}, {2500, {1024, 1024, 452}},
    };
    for (const Case& c : cases)
    {
        PatternInputStream in;
        RecordingOutputStream out;
        EXPECT_TRUE(apBufferedCopy(in, out, c.count));
        EXPECT_EQ(in.m_reads, c.chunks) << c.count;
        EXPECT_EQ(out.m_writes, c.chunks) << c.count;
        EXPECT_EQ(out.m_bytes, Pattern(0, c.count)) << c.count;
    }
}

TEST(BufferedCopy, AShortReadStillWritesTheCountButNoStaleBytes)
{
    // Fill the shared buffer with non-zero bytes first.
    PatternInputStream pattern;
    RecordingOutputStream ignored;
    apBufferedCopy(pattern, ignored, 1024);
    ignored.m_bytes.clear();
    ASSERT_NE(Pattern(1, 20).find_first_not_of('\0'), std::string::npos);

    const char source[] = "0123456789";
    wxMemoryInputStream in(source, 10);
    RecordingOutputStream out;
    EXPECT_TRUE(apBufferedCopy(in, out, 20));
    EXPECT_EQ(out.m_bytes, std::string("0123456789") + std::string(10, '\0'));
}

TEST(CopyFileToStream, CopiesTheWholeFileOrNothing)
{
    const wxString dir = MakeTestDir();
    const std::string content = Pattern(7, 3000);
    ASSERT_TRUE(WriteTextFile(dir + wxS("/data.bin"), content));

    wxMemoryOutputStream out;
    EXPECT_TRUE(apCopyFileToStream(out, dir + wxS("/data.bin")));
    EXPECT_EQ(Contents(out), content);

    wxMemoryOutputStream untouched;
    EXPECT_FALSE(apCopyFileToStream(untouched, dir + wxS("/missing.bin")));
    EXPECT_EQ(untouched.GetLength(), 0);
}

TEST(CopyStreamToFile, CreatesOrTruncatesTheFile)
{
    const wxString dir = MakeTestDir();
    const wxString path = dir + wxS("/out.bin");
    ASSERT_TRUE(WriteTextFile(path, std::string(5000, 'z')));

    PatternInputStream in;
    EXPECT_TRUE(apCopyStreamToFile(in, path, 1500));
    EXPECT_EQ(ReadTextFile(path), Pattern(0, 1500));

    PatternInputStream again;
    EXPECT_FALSE(apCopyStreamToFile(again, dir + wxS("/no/such/folder/out.bin"), 10));
    EXPECT_TRUE(again.m_reads.empty());
}

// ---------------------------------------------------------------------------
// Blocks

TEST(Blocks, WriteThenReadThroughAFile)
{
    const wxString path = MakeTestDir() + wxS("/block.bin");
    const std::string content = Pattern(3, 70000);
    const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
    ASSERT_TRUE(apWriteBlock(path, bytes, content.size()));
    EXPECT_EQ(ReadTextFile(path), content);

    std::unique_ptr<unsigned char[]> whole(apReadBlock(path, content.size()));
    ASSERT_TRUE(whole);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(whole.get()), content.size()), content);

    std::unique_ptr<unsigned char[]> start(apReadBlock(path, 100));
    ASSERT_TRUE(start);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(start.get()), 100), content.substr(0, 100));
}

TEST(Blocks, ReadingMoreThanTheSourceHoldsGivesNull)
{
    const wxString dir = MakeTestDir();
    ASSERT_TRUE(WriteTextFile(dir + wxS("/short.bin"), "0123456789"));
    EXPECT_EQ(apReadBlock(dir + wxS("/short.bin"), 11), nullptr);
    EXPECT_EQ(apReadBlock(dir + wxS("/missing.bin"), 1), nullptr);
    // A count no memory could hold is refused before anything is allocated.
    EXPECT_EQ(apReadBlock(dir + wxS("/short.bin"), ULONG_MAX), nullptr);

    const char source[] = "0123456789";
    wxMemoryInputStream memory(source, 10);
    EXPECT_EQ(apReadBlock(memory, ULONG_MAX), nullptr);

    // A stream that cannot tell its length is read in bounded pieces.
    RecordingInputStream pipe("0123456789");
    EXPECT_EQ(apReadBlock(pipe, ULONG_MAX), nullptr);
    ASSERT_FALSE(pipe.m_reads.empty());
    for (size_t size : pipe.m_reads)
        EXPECT_LE(size, 64u * 1024);
}

TEST(Blocks, StreamsOfKnownAndUnknownLengthGiveTheSameBytes)
{
    const std::string content = Pattern(0, 200000);
    wxMemoryInputStream memory(content.data(), content.size());
    RecordingInputStream pipe(content);
    for (wxInputStream* in : {static_cast<wxInputStream*>(&memory), static_cast<wxInputStream*>(&pipe)})
    {
        std::unique_ptr<unsigned char[]> first(apReadBlock(*in, 150000));
        std::unique_ptr<unsigned char[]> rest(apReadBlock(*in, 50000));
        std::unique_ptr<unsigned char[]> none(apReadBlock(*in, 0));
        ASSERT_TRUE(first && rest && none);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(first.get()), 150000), content.substr(0, 150000));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(rest.get()), 50000), content.substr(150000));
        EXPECT_EQ(apReadBlock(*in, 1), nullptr);
    }
}

TEST(Blocks, WriteReportsAFailingDestination)
{
    const unsigned char bytes[] = {1, 2, 3, 4};
    RecordingOutputStream good;
    EXPECT_TRUE(apWriteBlock(good, bytes, 4));
    EXPECT_EQ(good.m_bytes, std::string("\x01\x02\x03\x04", 4));

    RecordingOutputStream full(2);
    EXPECT_FALSE(apWriteBlock(full, bytes, 4));

    EXPECT_FALSE(apWriteBlock(MakeTestDir() + wxS("/no/such/folder/x.bin"), bytes, 4));
}

// ---------------------------------------------------------------------------
// Attribute records

// 1.5 in the data stream's default 10-byte extended form (sign and
// exponent, then the mantissa with its explicit leading bit).
const std::string kOnePointFive("\x3f\xff\xc0\x00\x00\x00\x00\x00\x00\x00", 10);

struct RecordCase
{
    const char* label;
    wxVariant value;
    std::string bytes;
};

std::vector<RecordCase> RecordCases()
{
    return {
        {"integer", wxVariant(7L, wxS("width")), Str("width") + Le32(1) + Le32(7)},
        {"negative integer", wxVariant(-2L, wxS("n")), Str("n") + Le32(1) + Le32(0xFFFFFFFE)},
        {"double", wxVariant(1.5, wxS("scale")), Str("scale") + Le32(2) + kOnePointFive},
        {"string", wxVariant(wxString::FromUTF8("caf\xc3\xa9"), wxS("name")),
         Str("name") + Le32(3) + Str("caf\xc3\xa9")},
        {"empty string", wxVariant(wxString(), wxS("blank")), Str("blank") + Le32(3) + Str("")},
        {"true", wxVariant(true, wxS("on")), Str("on") + Le32(4) + Le32(1)},
        {"false", wxVariant(false, wxS("off")), Str("off") + Le32(4) + Le32(0)},
    };
}

void ExpectSameValue(const wxVariant& actual, const wxVariant& expected, const char* label)
{
    EXPECT_EQ(actual.GetName(), expected.GetName()) << label;
    ASSERT_EQ(actual.GetType(), expected.GetType()) << label;
    EXPECT_TRUE(actual == expected) << label << ": " << actual.MakeString().utf8_string();
}

TEST(AttributeRecords, EachTypeIsWrittenByteForByteAndReadBack)
{
    for (const RecordCase& c : RecordCases())
    {
        wxMemoryOutputStream out;
        wxDataOutputStream data(out);
        EXPECT_TRUE(apWriteAttributeValue(c.value, data)) << c.label;
        EXPECT_EQ(Hex(Contents(out)), Hex(c.bytes)) << c.label;

        wxMemoryInputStream in(c.bytes.data(), c.bytes.size());
        wxDataInputStream reader(in);
        wxVariant value;
        EXPECT_TRUE(apReadAttributeValue(value, reader)) << c.label;
        ExpectSameValue(value, c.value, c.label);
        EXPECT_EQ(in.TellI(), static_cast<wxFileOffset>(c.bytes.size())) << c.label;
    }
}

TEST(AttributeRecords, ASequenceEndsWithTheEndRecord)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(7L, wxS("width")), data));
    EXPECT_TRUE(apWriteAttributeEnd(data));
    const std::string bytes = Contents(out);
    EXPECT_EQ(Hex(bytes), Hex(Str("width") + Le32(1) + Le32(7) + Str("END") + Le32(3) + Str("END")));

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream reader(in);
    wxVariant value;
    EXPECT_TRUE(apReadAttributeValue(value, reader));
    ExpectSameValue(value, wxVariant(7L, wxS("width")), "width");
    EXPECT_FALSE(apReadAttributeValue(value, reader));
    ExpectSameValue(value, wxVariant(wxS("END"), wxS("END")), "end");

    // An END name ends the sequence whatever its type.
    const std::string endInteger = Str("END") + Le32(1) + Le32(5);
    wxMemoryInputStream in2(endInteger.data(), endInteger.size());
    wxDataInputStream reader2(in2);
    EXPECT_FALSE(apReadAttributeValue(value, reader2));
    ExpectSameValue(value, wxVariant(5L, wxS("END")), "END integer");
}

TEST(AttributeRecords, BigEndianStreamsSwapEveryInteger)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    data.BigEndianOrdered(true);
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(7L, wxS("width")), data));
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(wxS("ab"), wxS("s")), data));
    const std::string bytes = Contents(out);
    EXPECT_EQ(Hex(bytes), Hex(Be32(5) + "width" + Be32(1) + Be32(7) + Be32(1) + "s" + Be32(3) + Be32(2) + "ab"));

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream reader(in);
    reader.BigEndianOrdered(true);
    wxVariant value;
    EXPECT_TRUE(apReadAttributeValue(value, reader));
    ExpectSameValue(value, wxVariant(7L, wxS("width")), "width");
    EXPECT_TRUE(apReadAttributeValue(value, reader));
    ExpectSameValue(value, wxVariant(wxS("ab"), wxS("s")), "s");
}

TEST(AttributeRecords, BasicPrecisionDoublesTakeEightBytes)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    data.UseBasicPrecisions();
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(-0.25, wxS("d")), data));
    const std::string bytes = Contents(out);
    ASSERT_EQ(bytes.size(), 5u + 4 + 8);

    for (size_t length : {bytes.size(), bytes.size() - 1})
    {
        wxMemoryInputStream in(bytes.data(), length);
        wxDataInputStream reader(in);
        reader.UseBasicPrecisions();
        wxVariant value(wxS("before"), wxS("sentinel"));
        EXPECT_EQ(apReadAttributeValue(value, reader), length == bytes.size()) << length;
        if (length == bytes.size())
            ExpectSameValue(value, wxVariant(-0.25, wxS("d")), "d");
        else
            ExpectSameValue(value, wxVariant(wxS("before"), wxS("sentinel")), "truncated");
    }
}

TEST(AttributeRecords, OtherVariantTypesWriteNothing)
{
    wxArrayString list;
    list.Add(wxS("a"));
    const wxVariant values[] = {
        wxVariant(),
        wxVariant(list, wxS("list")),
        wxVariant(wxLongLong(5), wxS("longlong")),
        wxVariant(wxUniChar('c'), wxS("char")),
        wxVariant(static_cast<void*>(nullptr), wxS("pointer")),
    };
    for (const wxVariant& value : values)
    {
        wxMemoryOutputStream out;
        wxDataOutputStream data(out);
        EXPECT_FALSE(apWriteAttributeValue(value, data)) << value.GetType().utf8_string();
        EXPECT_EQ(out.GetLength(), 0) << value.GetType().utf8_string();
    }
}

TEST(AttributeRecords, AnUnknownTypeConsumesNameAndTypeOnly)
{
    for (wxUint32 type : {0u, 5u, 0xFFFFFFFFu})
    {
        const std::string bytes = Str("odd") + Le32(type) + Le32(1234);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxDataInputStream reader(in);
        wxVariant value(wxS("before"), wxS("sentinel"));
        EXPECT_FALSE(apReadAttributeValue(value, reader)) << type;
        ExpectSameValue(value, wxVariant(wxS("before"), wxS("sentinel")), "unknown type");
        EXPECT_EQ(in.TellI(), 7 + 4) << type;
    }
}

TEST(AttributeRecords, ATruncatedRecordIsRejectedAndLeavesTheValue)
{
    for (const RecordCase& c : RecordCases())
    {
        for (size_t length = 0; length < c.bytes.size(); ++length)
        {
            const std::string cut = c.bytes.substr(0, length);
            wxMemoryInputStream memory(cut.data(), cut.size());
            RecordingInputStream pipe(cut);
            for (wxInputStream* in : {static_cast<wxInputStream*>(&memory), static_cast<wxInputStream*>(&pipe)})
            {
                wxDataInputStream reader(*in);
                wxVariant value(wxS("before"), wxS("sentinel"));
                EXPECT_FALSE(apReadAttributeValue(value, reader)) << c.label << " cut at " << length;
                EXPECT_EQ(value.GetName(), wxS("sentinel")) << c.label << " cut at " << length;
                EXPECT_EQ(value.GetString(), wxS("before")) << c.label << " cut at " << length;
            }
        }
    }
}

TEST(AttributeRecords, AStringLongerThanTheStreamIsRejectedWithoutReadingBlindly)
{
    for (wxUint32 length : {11u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        for (bool inName : {true, false})
        {
            const std::string bytes =
                inName ? Le32(length) + "only ten.." : Str("n") + Le32(3) + Le32(length) + "only ten..";
            wxMemoryInputStream memory(bytes.data(), bytes.size());
            RecordingInputStream pipe(bytes);
            for (wxInputStream* in : {static_cast<wxInputStream*>(&memory), static_cast<wxInputStream*>(&pipe)})
            {
                wxDataInputStream reader(*in);
                wxVariant value(wxS("before"), wxS("sentinel"));
                EXPECT_FALSE(apReadAttributeValue(value, reader)) << length;
                EXPECT_EQ(value.GetName(), wxS("sentinel")) << length;
            }
            for (size_t size : pipe.m_reads)
                EXPECT_LE(size, 64u * 1024) << length;
        }
    }
}

} // namespace
