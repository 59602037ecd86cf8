// Block copying, attribute records, wrapped text, list-control and
// rectangle helpers.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/datstrm.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/mstream.h>
#include <wx/variant.h>
#include <wx/wfstream.h>

#include "streamutils.h"
#include "testenv.h"
#include "teststreams.h"

namespace {

// Writes the value least significant byte first, e.g. 7 gives 07 00 00 00. This matches a data
// stream in its default little-endian order.
std::string Le32(wxUint32 value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// Writes the same four bytes most significant first, e.g. 5 gives 00 00 00 05, for streams
// switched to big-endian order.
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

// Renders each byte as two lowercase hex digits and a space, e.g. byte 10 becomes "0a ". A failed
// EXPECT_EQ then prints readable bytes instead of raw control characters.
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

// Copies everything written to the memory stream into a string of exactly its length, for
// byte-by-byte comparison.
std::string Contents(const wxMemoryOutputStream& out)
{
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// Builds the bytes a PatternInputStream yields from offset from onward. It uses the stream's own
// ByteAt, so expectations cannot drift from the stream.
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
    // Each case lists the sizes of the successive reads and writes. For example, 2500 splits as
    // 1024 + 1024 + 452: no chunk exceeds 1024 and the last carries the remainder, while a count
    // of 0 does no I/O at all.
    const Case cases[] = {
        {0, {}},
        {1, {1}},
        {1024, {1024}},
        {1025, {1024, 1}},
        {2500, {1024, 1024, 452}},
    };
    for (const Case& c : cases)
    {
        PatternInputStream in;
        RecordingOutputStream out;
        EXPECT_TRUE(apBufferedCopy(in, out, c.count));
        // Reads and writes have to match chunk for chunk, which shows that each chunk is written
        // right after it is read.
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
    // Pattern bytes 1 to 20 must contain a non-zero byte. Otherwise leftover buffer contents would
    // look the same as the zero fill this test expects.
    ASSERT_NE(Pattern(1, 20).find_first_not_of('\0'), std::string::npos);

    const char source[] = "0123456789";
    wxMemoryInputStream in(source, 10);
    RecordingOutputStream out;
    // The memory stream holds 10 bytes but 20 are requested. The copy still succeeds and writes 20
    // bytes, padding the missing 10 with zeros instead of leftovers from the earlier 1024-byte
    // copy.
    EXPECT_TRUE(apBufferedCopy(in, out, 20));
    EXPECT_EQ(out.m_bytes, std::string("0123456789") + std::string(10, '\0'));
}

TEST(CopyFileToStream, CopiesTheWholeFileOrNothing)
{
    const wxString dir = MakeTestDir();
    // The content starts at pattern offset 7, not at the pattern's start, so the copy has to
    // reproduce arbitrary bytes, not just a sequence from zero.
    const std::string content = Pattern(7, 3000);
    ASSERT_TRUE(WriteTextFile(dir + wxS("/data.bin"), content));

    wxMemoryOutputStream out;
    EXPECT_TRUE(apCopyFileToStream(out, dir + wxS("/data.bin")));
    EXPECT_EQ(Contents(out), content);

    wxMemoryOutputStream untouched;
    // A missing source file returns false and leaves the destination stream empty.
    EXPECT_FALSE(apCopyFileToStream(untouched, dir + wxS("/missing.bin")));
    EXPECT_EQ(untouched.GetLength(), 0);
}

TEST(CopyStreamToFile, CreatesOrTruncatesTheFile)
{
    const wxString dir = MakeTestDir();
    const wxString path = dir + wxS("/out.bin");
    // The file is first filled with 5000 bytes, so finding only 1500 pattern bytes afterwards
    // proves the file was truncated, not overwritten in place.
    ASSERT_TRUE(WriteTextFile(path, std::string(5000, 'z')));

    PatternInputStream in;
    EXPECT_TRUE(apCopyStreamToFile(in, path, 1500));
    EXPECT_EQ(ReadTextFile(path), Pattern(0, 1500));

    PatternInputStream again;
    // When the destination cannot be created, the source is never read, so its read log stays
    // empty.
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

    // The caller owns the returned array and frees it with delete[], as unique_ptr<unsigned
    // char[]> does. Asking for fewer bytes than the file holds yields just its start.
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
    // Asking 11 bytes of a 10-byte file gives null instead of a partly filled block, and so does a
    // missing file.
    EXPECT_EQ(apReadBlock(dir + wxS("/short.bin"), 11), nullptr);
    EXPECT_EQ(apReadBlock(dir + wxS("/missing.bin"), 1), nullptr);
    // A count no memory could hold is refused before anything is allocated.
    EXPECT_EQ(apReadBlock(dir + wxS("/short.bin"), ULONG_MAX), nullptr);

    const char source[] = "0123456789";
    wxMemoryInputStream memory(source, 10);
    // The same impossible count on a 10-byte memory stream also gives null.
    EXPECT_EQ(apReadBlock(memory, ULONG_MAX), nullptr);

    // A stream that cannot tell its length is read in bounded pieces.
    RecordingInputStream pipe("0123456789");
    EXPECT_EQ(apReadBlock(pipe, ULONG_MAX), nullptr);
    // The stream must be read at least once and no single read may exceed 64 KiB, so a huge count
    // never becomes one huge request.
    ASSERT_FALSE(pipe.m_reads.empty());
    for (size_t size : pipe.m_reads)
        EXPECT_LE(size, 64u * 1024);
}

TEST(Blocks, StreamsOfKnownAndUnknownLengthGiveTheSameBytes)
{
    // The 200000 bytes are read as 150000 then 50000, which uses up the source exactly. A
    // zero-byte read still returns a non-null array, and one byte more then fails.
    const std::string content = Pattern(0, 200000);
    wxMemoryInputStream memory(content.data(), content.size());
    RecordingInputStream pipe(content);
    // The memory stream knows its length and the recording stream does not. Both must give
    // identical blocks and leave the stream at the same position after each read.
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

    // The stream constructed with 2 cannot take all four bytes, so apWriteBlock must report false.
    RecordingOutputStream full(2);
    EXPECT_FALSE(apWriteBlock(full, bytes, 4));

    // A file inside a folder that does not exist cannot be created, so the path overload returns
    // false too.
    EXPECT_FALSE(apWriteBlock(MakeTestDir() + wxS("/no/such/folder/x.bin"), bytes, 4));
}

// ---------------------------------------------------------------------------
// Attribute records

// 1.5 in the data stream's default 10-byte extended form (sign and
// exponent, then the mantissa with its explicit leading bit).
const std::string kOnePointFive("\x3f\xff\xc0\x00\x00\x00\x00\x00\x00\x00", 10);

// Pairs a variant with the exact bytes it must serialise to: the name as a string field, a 32-bit
// type code, then the value.
struct RecordCase
{
    const char* label;
    wxVariant value;
    std::string bytes;
};

// The cases use type code 1 for long, 2 for double, 3 for string and 4 for bool. Longs are 32-bit
// two's complement, so -2 becomes fe ff ff ff. Bools are a 32-bit 0 or 1, and an empty string is
// just a zero length.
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

// Checks name and type first. ASSERT_EQ returns from this helper on a type mismatch, before the
// value comparison. On failure the actual value is printed as UTF-8.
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
        // The stream position after reading must equal the record length, so the reader consumes
        // the whole record and nothing beyond it.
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
    // The end record is an ordinary string record whose name and value are both END.
    EXPECT_EQ(Hex(bytes), Hex(Str("width") + Le32(1) + Le32(7) + Str("END") + Le32(3) + Str("END")));

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream reader(in);
    wxVariant value;
    EXPECT_TRUE(apReadAttributeValue(value, reader));
    ExpectSameValue(value, wxVariant(7L, wxS("width")), "width");
    // Reading the end record returns false but still stores it in value. A reading loop stops on
    // false while the variant shows the END record it stopped at.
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
    // Only the writer is switched to big-endian, yet the string length prefixes change too, since
    // they are 32-bit integers: "width" is preceded by 00 00 00 05.
    data.BigEndianOrdered(true);
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(7L, wxS("width")), data));
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(wxS("ab"), wxS("s")), data));
    const std::string bytes = Contents(out);
    EXPECT_EQ(Hex(bytes), Hex(Be32(5) + "width" + Be32(1) + Be32(7) + Be32(1) + "s" + Be32(3) + Be32(2) + "ab"));

    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream reader(in);
    // The reader has to be switched as well, or every length prefix and type code would be
    // misread.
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
    // Basic precision writes doubles in 8 bytes instead of the 10-byte extended form. The record
    // is 5 bytes for the name "d" with its prefix, 4 for the type and 8 for the value.
    data.UseBasicPrecisions();
    EXPECT_TRUE(apWriteAttributeValue(wxVariant(-0.25, wxS("d")), data));
    const std::string bytes = Contents(out);
    ASSERT_EQ(bytes.size(), 5u + 4 + 8);

    // The full record reads back. Cutting one byte off the double makes the read fail and leaves
    // the sentinel variant exactly as it was.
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
    // A null variant, a list, a long long, a character and a pointer have no type code. The writer
    // must return false without emitting even the name.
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
    // Codes 0, 5 and the largest 32-bit value are not among the codes the reader knows.
    for (wxUint32 type : {0u, 5u, 0xFFFFFFFFu})
    {
        const std::string bytes = Str("odd") + Le32(type) + Le32(1234);
        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxDataInputStream reader(in);
        wxVariant value(wxS("before"), wxS("sentinel"));
        EXPECT_FALSE(apReadAttributeValue(value, reader)) << type;
        ExpectSameValue(value, wxVariant(wxS("before"), wxS("sentinel")), "unknown type");
        // The name "odd" takes 4 + 3 = 7 bytes and the type 4 more. Position 11 shows the 1234
        // payload is left unread and the value untouched.
        EXPECT_EQ(in.TellI(), 7 + 4) << type;
    }
}

TEST(AttributeRecords, ATruncatedRecordIsRejectedAndLeavesTheValue)
{
    for (const RecordCase& c : RecordCases())
    {
        // Every prefix shorter than the full record, starting from empty, must fail on both the
        // memory stream and the recording stream. The sentinel's name and string must survive each
        // time.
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
    // Lengths of 11 against 10 available bytes, 0x7FFFFFFF and 0xFFFFFFFF each exceed what
    // follows. Each is tried once as the name's length and once as a string value's length.
    for (wxUint32 length : {11u, 0x7FFFFFFFu, 0xFFFFFFFFu})
    {
        for (bool inName : {true, false})
        {
            // In the value case the prefix is name "n" and type 3, so the oversize count sits
            // where the string value's byte count belongs.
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
            // As with apReadBlock, no single read of the recording stream may exceed 64 KiB, so a
            // huge declared length is never requested at once.
            for (size_t size : pipe.m_reads)
                EXPECT_LE(size, 64u * 1024) << length;
        }
    }
}

// ---------------------------------------------------------------------------
// Wrapped text

const wxColour kInk(0, 0, 0);

// A white canvas with black text in a fixed font.
class Canvas
{
public:
    // Text is drawn with a transparent background, so only glyph pixels differ from white. Image
    // deselects the bitmap to read its pixels, after which the DC no longer draws on it, so Image
    // has to be the last call.
    Canvas(int width, int height) : m_bitmap(width, height, 24)
    {
        m_dc.SelectObject(m_bitmap);
        m_dc.SetBackground(*wxWHITE_BRUSH);
        m_dc.Clear();
        m_dc.SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS)));
        m_dc.SetTextForeground(kInk);
        m_dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }

    wxMemoryDC& DC() { return m_dc; }

    wxSize Extent(const wxString& text) { return m_dc.GetTextExtent(text); }
    // The height of "X" in the canvas font is the line step every reference image uses, so
    // apFormatText has to advance lines by the same height.
    int LineHeight() { return Extent(wxS("X")).y; }

    wxImage Image()
    {
        m_dc.SelectObject(wxNullBitmap);
        return m_bitmap.ConvertToImage();
    }

private:
    wxBitmap m_bitmap;
    wxMemoryDC m_dc;
};

// Compares the sizes, then all RGB bytes, three per pixel. Alpha is not compared.
bool SameImage(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

// The smallest rectangle holding every pixel that is not white; empty when
// there is none.
wxRect InkBounds(const wxImage& image)
{
    wxRect bounds;
    // The first non-white pixel seeds the bounds, and each later one widens them with Union.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 || image.GetBlue(x, y) != 255)
                bounds = bounds.IsEmpty() ? wxRect(x, y, 1, 1) : bounds.Union(wxRect(x, y, 1, 1));
    return bounds;
}

const wxSize kCanvas(420, 200);

// Formats onto a fresh canvas and returns its pixels. A false return from apFormatText fails the
// calling test without stopping it.
wxImage Formatted(const wxString& text, const wxRect& rect, int flags)
{
    Canvas canvas(kCanvas.x, kCanvas.y);
    EXPECT_TRUE(apFormatText(canvas.DC(), text, rect, flags));
    return canvas.Image();
}

// lines drawn one below the other from the top-left of rect, clipped to it.
wxImage Lines(const std::vector<wxString>& lines, const wxRect& rect, const wxSize& canvasSize = kCanvas)
{
    Canvas canvas(canvasSize.x, canvasSize.y);
    canvas.DC().SetClippingRegion(rect);
    // Each line starts at rect.x, one line height below the last. This reference matches
    // apFormatText only for left and top alignment.
    int y = rect.y;
    for (const wxString& line : lines)
    {
        canvas.DC().DrawText(line, rect.x, y);
        y += canvas.LineHeight();
    }
    return canvas.Image();
}

TEST(FormatText, CutsTheTextIntoLines)
{
    Canvas measure(10, 10);
    // This is the width of two words with their blank. A rectangle this wide holds two words per
    // line, while one pixel less forces one word per line.
    const int pair = measure.Extent(wxS("aaaa aaaa")).x;
    const int wide = 400;
    struct Case
    {
        const char* label;
        wxString text;
        int width;
        std::vector<wxString> lines;
    };
    // Percent-n and line feeds break lines, CR LF counts once, and a lone CR swallows the
    // character after it. Consecutive breaks give no empty line. A trailing percent sign, or a
    // percent sign with the character after it (including another percent sign), is drawn as text,
    // and doubled blanks inside a line stay.
    const Case cases[] = {
        {"a line as wide as the rectangle fits", wxS("aaaa aaaa aaaa"), pair, {wxS("aaaa aaaa"), wxS("aaaa")}},
        {"wraps before the word that overflows", wxS("aaaa aaaa aaaa"), pair - 1,
         {wxS("aaaa"), wxS("aaaa"), wxS("aaaa")}},
        {"a word too wide on its own gets its own line", wxS("a aaaaaaaaaaaaaaaaaaaa b"),
         measure.Extent(wxS("a b")).x, {wxS("a"), wxS("aaaaaaaaaaaaaaaaaaaa"), wxS("b")}},
        {"%n breaks the line", wxS("one%ntwo"), wide, {wxS("one"), wxS("two")}},
        {"a final percent sign is drawn", wxS("done 100%"), wide, {wxS("done 100%")}},
        {"a percent sign keeps the character after it", wxS("a%%nb %x"), wide, {wxS("a%%nb %x")}},
        {"two line feeds give no empty line", wxS("one\n\ntwo\n"), wide, {wxS("one"), wxS("two")}},
        {"CR LF is one break", wxS("one\r\ntwo"), wide, {wxS("one"), wxS("two")}},
        {"a carriage return swallows the next character", wxS("one\rXtwo"), wide, {wxS("one"), wxS("two")}},
        {"an empty word between blanks keeps its blank", wxS("a  b"), wide, {wxS("a  b")}},
        {"breaks alone draw nothing", wxS("%n\n\r\n%n"), wide, {}},
        {"empty text draws nothing", wxString(), wide, {}},
    };
    for (const Case& c : cases)
    {
        const wxRect rect(10, 10, c.width, 170);
        const wxImage expected = Lines(c.lines, rect);
        // Guards the reference itself, so a wrongly empty or inked expected image cannot make the
        // comparison pass.
        EXPECT_EQ(InkBounds(expected).IsEmpty(), c.lines.empty()) << c.label;
        EXPECT_TRUE(SameImage(Formatted(c.text, rect, 0), expected)) << c.label;
    }
}

TEST(FormatText, KeepsWordsLongerThan199CharactersWhole)
{
    // A 300-character word passes 199 characters yet must be drawn whole on its own line. The
    // rectangle is exactly its width, so " b" has to wrap below it.
    const wxString longWord(wxS('x'), 300);
    Canvas measure(10, 10);
    const int width = measure.Extent(longWord).x;
    const wxSize canvasSize(width + 20, 80);
    const wxRect rect(10, 10, width, 60);

    Canvas canvas(canvasSize.x, canvasSize.y);
    EXPECT_TRUE(apFormatText(canvas.DC(), longWord + wxS(" b"), rect, 0));
    const wxImage expected = Lines({longWord, wxS("b")}, rect, canvasSize);
    EXPECT_TRUE(SameImage(canvas.Image(), expected));
    // The word's ink spans the rectangle: nothing of it was dropped.
    EXPECT_GE(InkBounds(expected).GetRight(), rect.GetRight() - measure.Extent(wxS("x")).x);
}

TEST(FormatText, AlignsLinesInTheRectangle)
{
    Canvas measure(10, 10);
    const int lineHeight = measure.LineHeight();
    const std::vector<wxString> lines = {wxS("short"), wxS("a little longer line")};
    const wxString text = wxS("short%na little longer line");
    // The height is four lines plus 7 pixels, so two lines leave 2 * lineHeight + 7 spare. This
    // odd amount tests that middle alignment halves with integer division.
    const wxRect rect(20, 15, 301, 4 * lineHeight + 7);

    struct Case
    {
        int flags;
        enum { kLeft, kRight, kCentre } horizontal;
        enum { kTop, kBottom, kMiddle } vertical;
    };
    // Flag 2 right-aligns, 4 centres, 16 aligns to the bottom and 32 to the middle. With 2 and 4
    // both set, right wins; with 16 and 32 both set, bottom wins.
    const Case cases[] = {
        {0, Case::kLeft, Case::kTop},       {2, Case::kRight, Case::kTop},
        {4, Case::kCentre, Case::kTop},     {2 | 4, Case::kRight, Case::kTop},
        {16, Case::kLeft, Case::kBottom},   {32, Case::kLeft, Case::kMiddle},
        {16 | 32, Case::kLeft, Case::kBottom}, {4 | 32, Case::kCentre, Case::kMiddle},
        {2 | 16, Case::kRight, Case::kBottom},
    };
    for (const Case& c : cases)
    {
        Canvas canvas(kCanvas.x, kCanvas.y);
        canvas.DC().SetClippingRegion(rect);
        const int spare = rect.height - 2 * lineHeight;
        int y = rect.y + (c.vertical == Case::kBottom ? spare : c.vertical == Case::kMiddle ? spare / 2 : 0);
        for (const wxString& line : lines)
        {
            const int width = canvas.Extent(line).x;
            // Right alignment ends at GetRight() + 1 because wxRect's right edge is inclusive.
            // Centring halves the leftover width, e.g. width 301 and a 100-pixel line start at x +
            // 100.
            const int x = c.horizontal == Case::kRight    ? rect.GetRight() + 1 - width
                          : c.horizontal == Case::kCentre ? rect.x + (rect.width - width) / 2
                                                          : rect.x;
            canvas.DC().DrawText(line, x, y);
            y += lineHeight;
        }
        const wxImage expected = canvas.Image();
        // The expected image must hold ink, so an all-white comparison cannot pass by accident.
        ASSERT_FALSE(InkBounds(expected).IsEmpty());
        EXPECT_TRUE(SameImage(Formatted(text, rect, c.flags), expected)) << "flags " << c.flags;
    }
}

TEST(FormatText, ClipsToTheRectangleAndRoundsOverflowUpward)
{
    Canvas measure(10, 10);
    const int lineHeight = measure.LineHeight();
    // Three lines in a rectangle three pixels too short: centring moves
    // them up by two pixels (half of -3, rounded down), not one.
    const wxRect rect(30, 40, 200, 3 * lineHeight - 3);
    const wxRect shifted(rect.x, rect.y - 2, rect.width, rect.height + 2);

    Canvas canvas(kCanvas.x, kCanvas.y);
    canvas.DC().SetClippingRegion(rect);
    canvas.DC().DrawText(wxS("one"), rect.x, shifted.y);
    canvas.DC().DrawText(wxS("two"), rect.x, shifted.y + lineHeight);
    canvas.DC().DrawText(wxS("three"), rect.x, shifted.y + 2 * lineHeight);
    const wxImage expected = canvas.Image();

    const wxImage actual = Formatted(wxS("one%ntwo%nthree"), rect, 32);
    EXPECT_TRUE(SameImage(actual, expected));
    // No ink leaks outside rect, even though the first line starts above it.
    EXPECT_TRUE(rect.Contains(InkBounds(actual)));

    // Bottom alignment with too many lines pushes the first line above the
    // top, where it is clipped away.
    const wxImage bottom = Formatted(wxS("one%ntwo%nthree%nfour"), rect, 16);
    // With four lines in a space for fewer than three, only what falls inside rect may show, and
    // some ink must remain there.
    EXPECT_TRUE(rect.Contains(InkBounds(bottom)));
    EXPECT_FALSE(InkBounds(bottom).IsEmpty());
}

TEST(FormatText, RemovesTheClippingAfterwards)
{
    Canvas canvas(kCanvas.x, kCanvas.y);
    apFormatText(canvas.DC(), wxS("text"), wxRect(10, 10, 50, 30), 0);
    // Text at 200,100 lies outside the formatting rectangle, so it leaves ink only if apFormatText
    // removed its clipping region.
    canvas.DC().DrawText(wxS("outside"), 200, 100);
    EXPECT_GE(InkBounds(canvas.Image()).GetRight(), 200);
}

// ---------------------------------------------------------------------------
// List controls

class ListControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("list"));
        // Report mode gives the list real columns, whose widths of 50, 60 and 70 the
        // column-position cases depend on. Each of the five rows reads a, b and c followed by its
        // row number.
        m_list = new wxListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(300, 200), wxLC_REPORT);
        const int widths[] = {50, 60, 70};
        for (int column = 0; column < 3; ++column)
            m_list->InsertColumn(column, wxString::Format(wxS("C%d"), column), wxLIST_FORMAT_LEFT, widths[column]);
        for (long item = 0; item < 5; ++item)
        {
            m_list->InsertItem(item, wxString::Format(wxS("a%ld"), item));
            m_list->SetItem(item, 1, wxString::Format(wxS("b%ld"), item));
            m_list->SetItem(item, 2, wxString::Format(wxS("c%ld"), item));
        }
    }

    // Destroying the frame also destroys the list, its child, so no separate delete is needed.
    void TearDown() override { m_frame->Destroy(); }

    // Collects selected rows in ascending order by querying each row's state directly, independent
    // of the helpers under test.
    std::vector<long> Selected() const
    {
        std::vector<long> items;
        for (long item = 0; item < m_list->GetItemCount(); ++item)
            if (m_list->GetItemState(item, wxLIST_STATE_SELECTED))
                items.push_back(item);
        return items;
    }

    wxFrame* m_frame = nullptr;
    wxListCtrl* m_list = nullptr;
};

TEST_F(ListControl, ItemTextByColumn)
{
    struct Case
    {
        long item;
        int column;
        const char* text;
    };
    // Rows outside 0 to 4 and columns outside 0 to 2, including -1, give an empty string instead
    // of an error.
    const Case cases[] = {
        {0, 0, "a0"}, {3, 1, "b3"}, {4, 2, "c4"}, {5, 0, ""}, {-1, 0, ""}, {1, 3, ""}, {1, -1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxListCtrlGetItemTextColumn(*m_list, c.item, c.column), wxString::FromUTF8(c.text))
            << c.item << "," << c.column;
}

TEST_F(ListControl, SelectsWithOrWithoutDeselectingOthers)
{
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), -1);

    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 3, false));
    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 1, false));
    EXPECT_EQ(Selected(), (std::vector<long>{1, 3}));
    // Selecting without deselecting accumulates rows. The selection query reports the lowest
    // selected row, 1, not the most recently selected, 3.
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), 1);

    EXPECT_TRUE(wxListCtrlSelectItem(*m_list, 4, true));
    EXPECT_EQ(Selected(), (std::vector<long>{4}));
    EXPECT_EQ(wxListCtrlGetSelection(*m_list), 4);

    // Out-of-range rows return false and leave the existing selection unchanged, even when
    // deselection was requested.
    EXPECT_FALSE(wxListCtrlSelectItem(*m_list, 5, true));
    EXPECT_FALSE(wxListCtrlSelectItem(*m_list, -1, true));
    EXPECT_EQ(Selected(), (std::vector<long>{4}));
}

TEST_F(ListControl, FindsTheColumnAtAPosition)
{
    struct Case
    {
        int count;
        int x;
        int column;
    };
    // With widths 50, 60 and 70, x up to 50 is column 0, 51 to 110 column 1 and 111 to 180 column
    // 2. Anything past the end, before 0 or at or beyond the given count gives 0. A count of 9
    // still finds only the three real columns, so 181 gives 0.
    const Case cases[] = {
        {3, 30, 0},  {3, 50, 0},  {3, 51, 1},  {3, 110, 1}, {3, 111, 2}, {3, 180, 2},
        {3, 181, 0}, {3, 500, 0}, {3, -5, 0},  {0, 30, 0},  {2, 111, 0}, {1, 51, 0},
        {9, 180, 2}, {9, 181, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxListCtrlFindColumn(*m_list, c.count, c.x), c.column) << c.count << " columns, x " << c.x;
}

// ---------------------------------------------------------------------------
// Rectangles

TEST(Rectangles, PointsOnTheInclusiveEdgesAreInside)
{
    const wxRect rect(10, 20, 5, 4); // right edge 14, bottom edge 23
    struct Case
    {
        wxPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{14, 23}, true}, {{14, 20}, true}, {{10, 23}, true}, {{12, 21}, true},
        {{9, 20}, false}, {{15, 20}, false}, {{10, 19}, false}, {{10, 24}, false}, {{15, 24}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apPtInRect(rect, c.point), c.inside) << c.point.x << "," << c.point.y;
}

TEST(Rectangles, WhollyContainsNeedsAllFourCorners)
{
    const wxRect outer(0, 0, 10, 10);
    struct Case
    {
        wxRect inner;
        bool contained;
    };
    // An inner rectangle sharing the outer's edges counts as contained. Shifting a 10 by 10 inner
    // rectangle one pixel right or down puts its far edge at 10, beyond the inclusive edge at 9.
    const Case cases[] = {
        {outer, true},
        {{0, 0, 1, 1}, true},
        {{9, 9, 1, 1}, true},
        {{2, 3, 4, 5}, true},
        {{1, 0, 10, 10}, false},
        {{0, 1, 10, 10}, false},
        {{-1, 0, 5, 5}, false},
        {{0, -1, 5, 5}, false},
        {{-5, -5, 30, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apWhollyContains(outer, c.inner), c.contained)
            << c.inner.x << "," << c.inner.y << " " << c.inner.width << "x" << c.inner.height;
}

TEST(Rectangles, CombineGivesTheSmallestRectangleHoldingBoth)
{
    struct Case
    {
        wxRect a, b, combined;
    };
    // The order of the two rectangles does not matter. For example, -5,-7 sized 3x2 combined with
    // 4,8 sized 1x1 spans x -5 to 4 and y -7 to 8, giving 10 by 16.
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 5, 5, 5}, {0, 0, 25, 10}},
        {{20, 5, 5, 5}, {0, 0, 10, 10}, {0, 0, 25, 10}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},
        {{-5, -7, 3, 2}, {4, 8, 1, 1}, {-5, -7, 10, 16}},
        {{3, 3, 4, 4}, {5, 1, 4, 4}, {3, 1, 6, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apCombineRectangles(c.a, c.b), c.combined);
}

} // namespace
