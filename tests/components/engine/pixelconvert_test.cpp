// Pictures converted to pixel array files: the three outputs, and what is
// refused before anything is read or written, a damaged source, a
// cancelled conversion: the existing file stays as it was.
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include "engine/pixelarray.h"
#include "engine/pixelconvert.h"
#include "support/photograph.h"
#include "support/testenv.h"

namespace {

class PixelConvert : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureImageHandlers();
        m_folder = MakeTestDir(wxS("pixels"));
        ASSERT_FALSE(m_folder.empty());
        m_source = m_folder + wxS("/logo.png");
        ASSERT_TRUE(MakePhotograph(40, 30).SaveFile(m_source, wxBITMAP_TYPE_PNG));
    }

    wxString m_folder;
    wxString m_source;
};

TEST_F(PixelConvert, WritesTheSourceTheHeaderAndTheRawBytes)
{
    tvPixelFormatSpec spec;
    spec.attribute = "PROGMEM";
    tvPixelArray array;
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(m_source, wxBITMAP_TYPE_PNG));
    ASSERT_TRUE(picture.Rescale(20, 10, wxIMAGE_QUALITY_NORMAL).IsOk());
    ASSERT_TRUE(tvEncodePixelArray(picture, spec, array));

    ASSERT_EQ(
        tvConvertToPixelArray(m_source, m_folder + wxS("/logo.c"), tvPixelArrayOutput::Source, spec, wxSize(20, 10)),
        tvCONVERT_OK);
    ASSERT_EQ(
        tvConvertToPixelArray(m_source, m_folder + wxS("/logo.h"), tvPixelArrayOutput::Header, spec, wxSize(20, 10)),
        tvCONVERT_OK);
    ASSERT_EQ(
        tvConvertToPixelArray(m_source, m_folder + wxS("/logo.bin"), tvPixelArrayOutput::Binary, spec, wxSize(20, 10)),
        tvCONVERT_OK);
    const std::string source = ReadTextFile(m_folder + wxS("/logo.c"));
    const std::string header = ReadTextFile(m_folder + wxS("/logo.h"));
    EXPECT_NE(source.find("#define LOGO_WIDTH 20\n#define LOGO_HEIGHT 10\n"), std::string::npos) << source;
    EXPECT_NE(source.find("\nconst uint8_t logo[LOGO_SIZE] PROGMEM = {\n    0x"), std::string::npos) << source;
    EXPECT_NE(header.find("\nextern const uint8_t logo[LOGO_SIZE] PROGMEM;\n"), std::string::npos) << header;
    EXPECT_NE(header.find("#define LOGO_SIZE 400\n"), std::string::npos) << header;
    EXPECT_TRUE(ReadTextFile(m_folder + wxS("/logo.bin")) == std::string(array.data.begin(), array.data.end()));
}

TEST_F(PixelConvert, WhatCannotBeDoneLeavesTheOldFileAlone)
{
    const wxString destination = m_folder + wxS("/logo.c");
    const wxString damaged = m_folder + wxS("/cut.png");
    const std::string png = ReadTextFile(m_source);
    ASSERT_TRUE(WriteTextFile(damaged, png.substr(0, png.size() / 3)));
    tvPixelFormatSpec good, padded, contradictory;
    padded.strideAlign = 16;
    contradictory.layout = tvPixelLayout::VerticalPages;
    struct
    {
        const char* name;
        wxString source;
        tvPixelFormatSpec spec;
        wxSize size;
        tvConversionResult result;
    } const kCases[] = {
        {"a damaged source", damaged, good, wxSize(40, 30), tvCONVERT_LOAD_FAILED},
        {"a missing source", m_folder + wxS("/none.png"), good, wxSize(40, 30), tvCONVERT_LOAD_FAILED},
        // Told before the source is even read: it does not exist here.
        {"2^31 bytes of data", m_folder + wxS("/none.png"), padded, wxSize(1, 1 << 27), tvCONVERT_BAD_SIZE},
        {"more pixels than allowed", m_source, good, wxSize(1 << 14, (1 << 13) + 1), tvCONVERT_BAD_SIZE},
        {"no pixels", m_source, good, wxSize(0, 30), tvCONVERT_BAD_SIZE},
        {"choices that do not go together", m_source, contradictory, wxSize(40, 30), tvCONVERT_SAVE_FAILED},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteTextFile(destination, "the old content"));
        EXPECT_EQ(tvConvertToPixelArray(c.source, destination, tvPixelArrayOutput::Source, c.spec, c.size), c.result);
        EXPECT_EQ(ReadTextFile(destination), "the old content");
        EXPECT_EQ(FileNamesIn(m_folder), (std::set<wxString>{wxS("cut.png"), wxS("logo.c"), wxS("logo.png")}));
    }
}

TEST_F(PixelConvert, ACancelledConversionStopsWhereverItIs)
{
    // Large enough that each stage takes a while: decoding, reducing, and
    // writing some 20 MB of text.
    const wxString large = m_folder + wxS("/large.png");
    ASSERT_TRUE(MakePhotograph(2000, 1600).SaveFile(large, wxBITMAP_TYPE_PNG));
    const wxString destination = m_folder + wxS("/large.c");
    tvPixelFormatSpec spec;
    spec.format = tvPixelFormat::RGB888;
    spec.dithering = tvDithering::FloydSteinberg;
    for (double cancelAt : {0.0, 0.55, 0.85})
    {
        SCOPED_TRACE(cancelAt);
        ASSERT_TRUE(WriteTextFile(destination, "the old content"));
        tvTaskControl control;
        std::atomic<bool> done{false};
        double seen = 0;
        std::thread watcher([&] {
            while (!done && control.GetProgress() < cancelAt)
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            seen = control.GetProgress();
            control.Cancel();
        });
        const tvConversionResult result =
            tvConvertToPixelArray(large, destination, tvPixelArrayOutput::Source, spec, wxSize(2000, 1600), &control);
        done = true;
        watcher.join();
        EXPECT_EQ(result, tvCONVERT_CANCELLED) << "cancelled at " << seen;
        EXPECT_LT(seen, 1.0);
        EXPECT_EQ(ReadTextFile(destination), "the old content");
        EXPECT_EQ(FileNamesIn(m_folder), (std::set<wxString>{wxS("large.c"), wxS("large.png"), wxS("logo.png")}));
    }
}

} // namespace
