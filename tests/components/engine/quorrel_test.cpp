// The encoded image record: making, streaming, copying and decoding it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <wx/datstrm.h>
#include <wx/dir.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include "engine/quorrel.h"
#include "support/testenv.h"
#include "support/teststreams.h"

namespace {

std::string Le32(wxUint32 value)
{
    std::string bytes;
    for (int i = 0; i < 4; ++i)
        bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

std::string Bytes(const wxQuorrel& record)
{
    return record.GetBlockData()
               ? std::string(reinterpret_cast<const char*>(record.GetBlockData()), record.GetBlockSize())
               : std::string();
}

std::string Contents(const wxMemoryOutputStream& out)
{
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// A picture with enough detail that encoders and quality settings matter.
wxImage Picture()
{
    wxImage image(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.SetRGB(x, y, static_cast<unsigned char>(x * 6), static_cast<unsigned char>(y * 8),
                         static_cast<unsigned char>((x * y) % 256));
    return image;
}

std::string Encoded(wxImage image, wxBitmapType type, int quality = 75)
{
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, type));
    return Contents(out);
}

bool SamePixels(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
}

void ExpectEmpty(const wxQuorrel& record, const std::string& context)
{
    EXPECT_EQ(record.GetImageType(), -1) << context;
    EXPECT_EQ(record.GetBlockSize(), 0u) << context;
    EXPECT_EQ(record.GetBlockData(), nullptr) << context;
}

class Quorrel : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG))
            wxImage::AddHandler(new wxJPEGHandler);
    }

    void SetUp() override
    {
        m_dir = MakeTestDir(wxS("images"));
        // Temporary files go to a folder of this test's own, so none left
        // behind can hide.
        m_tempDir = MakeTestDir(wxS("tmp"));
        wxGetEnv(wxS("TMPDIR"), &m_oldTmpDir);
        wxSetEnv(wxS("TMPDIR"), m_tempDir);
    }

    void TearDown() override
    {
        wxSetEnv(wxS("TMPDIR"), m_oldTmpDir);
        wxArrayString left;
        wxDir::GetAllFiles(m_tempDir, &left);
        EXPECT_TRUE(left.empty()) << "temporary files left behind";
    }

    wxString WriteFile(const wxString& name, const std::string& bytes)
    {
        const wxString path = m_dir + wxS("/") + name;
        EXPECT_TRUE(WriteTextFile(path, bytes));
        return path;
    }

    wxString m_dir;
    wxString m_tempDir;
    wxString m_oldTmpDir;
};

TEST_F(Quorrel, StartsEmpty)
{
    wxQuorrel record;
    ExpectEmpty(record, "new");
    wxImage image;
    EXPECT_FALSE(record.LoadFile(image));
}

TEST_F(Quorrel, FromAFileKeepsItsBytesOrReencodesAsJpeg)
{
    wxImage picture = Picture();
    const std::string png = Encoded(picture, wxBITMAP_TYPE_PNG);
    const wxString pngPath = WriteFile(wxS("picture.png"), png);
    const std::string jpeg = Encoded(picture, wxBITMAP_TYPE_JPEG, 60);
    const wxString jpegPath = WriteFile(wxS("picture.jpg"), jpeg);

    wxQuorrel kept;
    EXPECT_TRUE(kept.MakeQuorrel(pngPath, wxBITMAP_TYPE_PNG, picture, false));
    EXPECT_EQ(kept.GetImageType(), wxBITMAP_TYPE_PNG);
    EXPECT_EQ(Bytes(kept), png);

    // The given image, not the file, is what gets encoded; its own quality
    // option goes along.
    wxImage other = Picture().Rotate90();
    other.SetOption(wxIMAGE_OPTION_QUALITY, 30);
    wxQuorrel converted;
    EXPECT_TRUE(converted.MakeQuorrel(pngPath, wxBITMAP_TYPE_PNG, other, true));
    EXPECT_EQ(converted.GetImageType(), wxBITMAP_TYPE_JPEG);
    EXPECT_EQ(Bytes(converted), Encoded(other, wxBITMAP_TYPE_JPEG, 30));

    // A JPEG file is never encoded again.
    wxQuorrel jpegKept;
    EXPECT_TRUE(jpegKept.MakeQuorrel(jpegPath, wxBITMAP_TYPE_JPEG, other, true));
    EXPECT_EQ(jpegKept.GetImageType(), wxBITMAP_TYPE_JPEG);
    EXPECT_EQ(Bytes(jpegKept), jpeg);
}

TEST_F(Quorrel, FromAFileFailsWithoutTypeOrBytes)
{
    wxImage picture = Picture();
    const wxString pngPath = WriteFile(wxS("picture.png"), Encoded(picture, wxBITMAP_TYPE_PNG));
    const wxString emptyPath = WriteFile(wxS("empty.png"), std::string());
    struct Case
    {
        const char* label;
        wxString path;
        int type;
        bool convert;
    };
    const Case cases[] = {
        {"no type", pngPath, -1, false},
        {"no type, converting", pngPath, -1, true},
        {"missing file", m_dir + wxS("/missing.png"), wxBITMAP_TYPE_PNG, false},
        {"empty file", emptyPath, wxBITMAP_TYPE_PNG, false},
    };
    for (const Case& c : cases)
    {
        wxQuorrel record;
        ASSERT_TRUE(record.MakeQuorrel(pngPath, wxBITMAP_TYPE_PNG, picture, false));
        EXPECT_FALSE(record.MakeQuorrel(c.path, c.type, picture, c.convert)) << c.label;
        ExpectEmpty(record, c.label);
    }

    // Converting an image without data yields nothing to read.
    wxImage none;
    wxQuorrel record;
    EXPECT_FALSE(record.MakeQuorrel(pngPath, wxBITMAP_TYPE_PNG, none, true));
    ExpectEmpty(record, "no image to convert");
}

TEST_F(Quorrel, FromAnImageEncodesItWithTheQuality)
{
    wxImage picture = Picture();
    wxQuorrel png;
    EXPECT_TRUE(png.MakeQuorrel(picture, wxBITMAP_TYPE_PNG, 90));
    EXPECT_EQ(png.GetImageType(), wxBITMAP_TYPE_PNG);
    wxImage decoded;
    EXPECT_TRUE(png.LoadFile(decoded));
    EXPECT_TRUE(SamePixels(decoded, picture));

    wxQuorrel low, high;
    EXPECT_TRUE(low.MakeQuorrel(picture, wxBITMAP_TYPE_JPEG, 10));
    EXPECT_TRUE(high.MakeQuorrel(picture, wxBITMAP_TYPE_JPEG, 95));
    EXPECT_EQ(Bytes(low), Encoded(picture, wxBITMAP_TYPE_JPEG, 10));
    EXPECT_EQ(Bytes(high), Encoded(picture, wxBITMAP_TYPE_JPEG, 95));
    EXPECT_LT(low.GetBlockSize(), high.GetBlockSize());
    EXPECT_EQ(picture.GetOptionInt(wxIMAGE_OPTION_QUALITY), 95);
}

TEST_F(Quorrel, FromAnImageFailsForNoTypeNoHandlerOrNoImage)
{
    wxImage picture = Picture();
    wxImage none;
    struct Case
    {
        const char* label;
        wxImage* image;
        int type;
    };
    const Case cases[] = {
        {"no type", &picture, -1},
        {"type without a handler", &picture, wxBITMAP_TYPE_PICT},
        {"image without data", &none, wxBITMAP_TYPE_PNG},
    };
    for (const Case& c : cases)
    {
        wxQuorrel record;
        ASSERT_TRUE(record.MakeQuorrel(picture, wxBITMAP_TYPE_PNG, 90));
        EXPECT_FALSE(record.MakeQuorrel(*c.image, c.type, 90)) << c.label;
        ExpectEmpty(record, c.label);
    }
}

TEST_F(Quorrel, WriteThenReadGivesTheSameRecord)
{
    wxImage picture = Picture();
    wxQuorrel original;
    ASSERT_TRUE(original.MakeQuorrel(picture, wxBITMAP_TYPE_PNG, 90));
    wxQuorrel empty;

    for (bool bigEndian : {false, true})
    {
        wxMemoryOutputStream out;
        wxDataOutputStream data(out);
        data.BigEndianOrdered(bigEndian);
        EXPECT_TRUE(original.Write(out, data));
        EXPECT_TRUE(empty.Write(out, data));
        EXPECT_TRUE(original.Write(out, data));
        const std::string bytes = Contents(out);
        ASSERT_EQ(bytes.size(), 3 * 8 + 2 * original.GetBlockSize());
        const std::string header = bigEndian ? std::string("\0\0\0\x0f", 4) : std::string("\x0f\0\0\0", 4);
        EXPECT_EQ(bytes.substr(0, 4), header);

        wxMemoryInputStream in(bytes.data(), bytes.size());
        wxDataInputStream reader(in);
        reader.BigEndianOrdered(bigEndian);
        wxQuorrel first, second, third;
        EXPECT_TRUE(first.Read(in, reader));
        EXPECT_TRUE(second.Read(in, reader));
        EXPECT_TRUE(third.Read(in, reader));
        for (const wxQuorrel* copy : {&first, &third})
        {
            EXPECT_EQ(copy->GetImageType(), wxBITMAP_TYPE_PNG);
            EXPECT_EQ(Bytes(*copy), Bytes(original));
            wxImage decoded;
            EXPECT_TRUE(copy->LoadFile(decoded));
            EXPECT_TRUE(SamePixels(decoded, picture));
        }
        ExpectEmpty(second, "empty record read back");
        EXPECT_EQ(in.TellI(), static_cast<wxFileOffset>(bytes.size()));
    }
}

TEST_F(Quorrel, AnEmptyRecordWritesTypeAndZeroOnly)
{
    wxQuorrel record;
    wxMemoryOutputStream out;
    wxDataOutputStream data(out);
    EXPECT_TRUE(record.Write(out, data));
    EXPECT_EQ(Contents(out), Le32(0xFFFFFFFF) + Le32(0));

    // A type with no bytes survives the trip, and still decodes to nothing.
    const std::string typed = Le32(wxBITMAP_TYPE_GIF) + Le32(0);
    wxMemoryInputStream in(typed.data(), typed.size());
    wxDataInputStream reader(in);
    EXPECT_TRUE(record.Read(in, reader));
    EXPECT_EQ(record.GetImageType(), wxBITMAP_TYPE_GIF);
    EXPECT_EQ(record.GetBlockSize(), 0u);
    wxImage image;
    EXPECT_FALSE(record.LoadFile(image));
}

TEST_F(Quorrel, CopiesOwnTheirBytes)
{
    wxImage picture = Picture();
    auto original = std::make_unique<wxQuorrel>();
    ASSERT_TRUE(original->MakeQuorrel(picture, wxBITMAP_TYPE_PNG, 90));
    const std::string bytes = Bytes(*original);

    wxQuorrel constructed(*original);
    wxQuorrel assigned;
    ASSERT_TRUE(assigned.MakeQuorrel(picture, wxBITMAP_TYPE_JPEG, 50));
    assigned = *original;
    for (const wxQuorrel* copy : {&constructed, &assigned})
    {
        EXPECT_NE(copy->GetBlockData(), original->GetBlockData());
        EXPECT_EQ(Bytes(*copy), bytes);
        EXPECT_EQ(copy->GetImageType(), wxBITMAP_TYPE_PNG);
    }

    // Changing, then destroying the original leaves the copies intact.
    ASSERT_TRUE(original->MakeQuorrel(picture, wxBITMAP_TYPE_JPEG, 50));
    original.reset();
    const wxQuorrel& self = assigned;
    assigned = self;
    for (const wxQuorrel* copy : {&constructed, &assigned})
    {
        EXPECT_EQ(Bytes(*copy), bytes);
        wxImage decoded;
        EXPECT_TRUE(copy->LoadFile(decoded));
        EXPECT_TRUE(SamePixels(decoded, picture));
    }

    wxQuorrel emptyCopy(wxQuorrel{});
    ExpectEmpty(emptyCopy, "copy of an empty record");
}

TEST_F(Quorrel, LoadFileFailsForBytesOfAnotherType)
{
    wxImage picture = Picture();
    const std::string png = Encoded(picture, wxBITMAP_TYPE_PNG);
    const std::string stream = Le32(wxBITMAP_TYPE_JPEG) + Le32(static_cast<wxUint32>(png.size())) + png;
    wxMemoryInputStream in(stream.data(), stream.size());
    wxDataInputStream reader(in);
    wxQuorrel record;
    ASSERT_TRUE(record.Read(in, reader));
    wxImage image;
    EXPECT_FALSE(record.LoadFile(image));
}

TEST_F(Quorrel, ReadRejectsDamagedStreamsAndStaysEmpty)
{
    const std::string ten = "0123456789";
    struct Case
    {
        const char* label;
        std::string bytes;
    };
    const Case cases[] = {
        {"nothing", ""},
        {"half a type", "\x0f\x00"},
        {"type only", Le32(15)},
        {"half a count", Le32(15) + "\x05\x00"},
        {"negative count", Le32(15) + Le32(0xFFFFFFFF) + ten},
        {"most negative count", Le32(15) + Le32(0x80000000) + ten},
        {"count past the limit", Le32(15) + Le32(static_cast<wxUint32>(wxQuorrel::kMaxBlockSize + 1)) + ten},
        {"largest count", Le32(15) + Le32(0x7FFFFFFF) + ten},
        {"count at the limit", Le32(15) + Le32(static_cast<wxUint32>(wxQuorrel::kMaxBlockSize)) + ten},
        {"one byte short", Le32(15) + Le32(11) + ten},
    };
    wxImage picture = Picture();
    for (const Case& c : cases)
    {
        wxMemoryInputStream memory(c.bytes.data(), c.bytes.size());
        RecordingInputStream pipe(c.bytes);
        for (wxInputStream* in : {static_cast<wxInputStream*>(&memory), static_cast<wxInputStream*>(&pipe)})
        {
            wxQuorrel record;
            ASSERT_TRUE(record.MakeQuorrel(picture, wxBITMAP_TYPE_PNG, 90));
            wxDataInputStream reader(*in);
            EXPECT_FALSE(record.Read(*in, reader)) << c.label;
            ExpectEmpty(record, c.label);
        }
        for (size_t size : pipe.m_reads)
            EXPECT_LE(size, 64u * 1024) << c.label;
    }
}

} // namespace
