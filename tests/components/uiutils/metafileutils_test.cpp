#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "uiutils/metafileutils.h"
#include "support/testenv.h"

namespace {

const wxUint32 kKey = 0x9AC6CDD7;

void Put16(std::string& out, int value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, wxUint32 value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// A placeable header as a writer would lay it out, with a correct checksum.
std::string Header(int left, int top, int right, int bottom, int unitsPerInch, wxUint32 key = kKey)
{
    std::string header;
    Put32(header, key);
    Put16(header, 0);
    Put16(header, left);
    Put16(header, top);
    Put16(header, right);
    Put16(header, bottom);
    Put16(header, unitsPerInch);
    Put32(header, 0);
    int checksum = 0;
    for (size_t i = 0; i < header.size(); i += 2)
        checksum ^= static_cast<unsigned char>(header[i]) | (static_cast<unsigned char>(header[i + 1]) << 8);
    Put16(header, checksum);
    return header;
}

// Metafile records after the header: bytes of every value, longer than one
// read of the copy when asked.
std::string Body(size_t size)
{
    std::string body;
    for (size_t i = 0; i < size; ++i)
        body += static_cast<char>((i * 7 + i / 251) & 0xFF);
    return body;
}

struct GoodCase
{
    const char* name;
    int left, top, right, bottom, unitsPerInch;
    size_t bodySize;
    wxRect rect;
};

std::ostream& operator<<(std::ostream& out, const GoodCase& c)
{
    return out << c.name;
}

class PlaceableGoodTest : public ::testing::TestWithParam<GoodCase>
{
};

TEST_P(PlaceableGoodTest, ReadsHeaderAndCopiesRest)
{
    const GoodCase& c = GetParam();
    const wxString path = MakeTestDir() + wxS("/picture.wmf");
    const std::string body = Body(c.bodySize);
    ASSERT_TRUE(WriteTextFile(path, Header(c.left, c.top, c.right, c.bottom, c.unitsPerInch) + body));
    // An older conversion is replaced.
    ASSERT_TRUE(WriteTextFile(path + wxS(".mf"), "old"));

    wxRect rect;
    int unitsPerInch = -1;
    wxString outFile;
    ASSERT_TRUE(wxMetaFileUtils::CopyPlaceableToMetafile(path, rect, unitsPerInch, outFile));
    EXPECT_EQ(rect, c.rect);
    EXPECT_EQ(unitsPerInch, c.unitsPerInch);
    EXPECT_EQ(outFile, path + wxS(".mf"));
    EXPECT_TRUE(ReadTextFile(outFile) == body) << "the metafile after the header, byte for byte";
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceableGoodTest,
                         ::testing::Values(GoodCase{"plain", 0, 0, 1000, 500, 1440, 300, wxRect(0, 0, 1000, 500)},
                                           GoodCase{"negative", -100, -50, 100, 50, 96, 40,
                                                    wxRect(-100, -50, 200, 100)},
                                           // Flipped bounds still give a rectangle of positive size.
                                           GoodCase{"flipped", 1000, 500, 0, 0, 576, 40, wxRect(0, 0, 1000, 500)},
                                           GoodCase{"extremes", -32768, -32768, 32767, 32767, 65535, 0,
                                                    wxRect(-32768, -32768, 65535, 65535)},
                                           GoodCase{"one read", 0, 0, 10, 10, 1440, 64 * 1024, wxRect(0, 0, 10, 10)},
                                           GoodCase{"many reads", 0, 0, 10, 10, 1440, 200001, wxRect(0, 0, 10, 10)}));

struct BadCase
{
    const char* name;
    std::string content;
};

std::ostream& operator<<(std::ostream& out, const BadCase& c)
{
    return out << c.name;
}

class PlaceableBadTest : public ::testing::TestWithParam<BadCase>
{
};

TEST_P(PlaceableBadTest, RefusesAndWritesNothing)
{
    const wxString dir = MakeTestDir();
    const wxString path = dir + wxS("/picture.wmf");
    ASSERT_TRUE(WriteTextFile(path, GetParam().content));

    const wxRect untouched(1, 2, 3, 4);
    wxRect rect = untouched;
    int unitsPerInch = 7;
    wxString outFile = wxS("stale");
    EXPECT_FALSE(wxMetaFileUtils::CopyPlaceableToMetafile(path, rect, unitsPerInch, outFile));
    EXPECT_EQ(rect, untouched);
    EXPECT_EQ(unitsPerInch, 7);
    EXPECT_EQ(outFile, wxString());
    EXPECT_FALSE(wxFileExists(path + wxS(".mf")));

    wxArrayString files;
    EXPECT_EQ(wxDir::GetAllFiles(dir, &files), 1u) << "nothing beside the input";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceableBadTest,
    ::testing::Values(BadCase{"wrong key", Header(0, 0, 10, 10, 1440, 0x9AC6CDD6) + "body"},
                      BadCase{"key big-endian", Header(0, 0, 10, 10, 1440, 0xD7CDC69A) + "body"},
                      BadCase{"plain metafile", std::string("\x01\x00\x09\x00\x00\x03", 6) + std::string(40, '\0')},
                      BadCase{"truncated header", Header(0, 0, 10, 10, 1440).substr(0, 21)},
                      BadCase{"key only", Header(0, 0, 10, 10, 1440).substr(0, 4)}, BadCase{"empty", std::string()}));

TEST(PlaceableTest, UnreadableOrUnwritable)
{
    const wxString dir = MakeTestDir();
    wxRect rect;
    int unitsPerInch = 0;
    wxString outFile;
    EXPECT_FALSE(wxMetaFileUtils::CopyPlaceableToMetafile(dir + wxS("/missing.wmf"), rect, unitsPerInch, outFile));
    EXPECT_FALSE(wxMetaFileUtils::CopyPlaceableToMetafile(dir, rect, unitsPerInch, outFile)) << "a folder";

    // The output's place is taken by a folder: refused, the folder stays.
    const wxString path = dir + wxS("/picture.wmf");
    ASSERT_TRUE(WriteTextFile(path, Header(0, 0, 10, 10, 1440) + "body"));
    ASSERT_TRUE(wxMkdir(path + wxS(".mf")));
    EXPECT_FALSE(wxMetaFileUtils::CopyPlaceableToMetafile(path, rect, unitsPerInch, outFile));
    EXPECT_EQ(outFile, wxString());
    EXPECT_TRUE(wxDirExists(path + wxS(".mf")));
}

// The output's name is ours: a link there, planted beside the file, is
// refused rather than followed to the file it names.
TEST(PlaceableTest, LinkAtTheOutputNameIsLeftAlone)
{
    const wxString dir = MakeTestDir();
    const wxString path = dir + wxS("/picture.wmf");
    ASSERT_TRUE(WriteTextFile(path, Header(0, 0, 10, 10, 1440) + "body"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/victim.conf"), "keep me"));
    ASSERT_EQ(symlink("victim.conf", (path + wxS(".mf")).fn_str()), 0);
    wxRect rect;
    int unitsPerInch = 0;
    wxString outFile;

    EXPECT_FALSE(wxMetaFileUtils::CopyPlaceableToMetafile(path, rect, unitsPerInch, outFile));
    EXPECT_EQ(outFile, wxString());
    EXPECT_EQ(ReadTextFile(dir + wxS("/victim.conf")), "keep me");
    EXPECT_TRUE(wxFileName::Exists(path + wxS(".mf"), wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
}

TEST(PlaceableTest, HeaderFromBytes)
{
    const std::string header = Header(5, 6, 25, 46, 1200);
    wxRect rect;
    int unitsPerInch = 0;
    EXPECT_FALSE(wxMetaFileUtils::ReadPlaceableHeader(nullptr, 0, rect, unitsPerInch));
    EXPECT_FALSE(wxMetaFileUtils::ReadPlaceableHeader(reinterpret_cast<const unsigned char*>(header.data()),
                                                      header.size() - 1, rect, unitsPerInch));
    ASSERT_TRUE(wxMetaFileUtils::ReadPlaceableHeader(reinterpret_cast<const unsigned char*>(header.data()),
                                                     header.size(), rect, unitsPerInch));
    EXPECT_EQ(rect, wxRect(5, 6, 20, 40));
    EXPECT_EQ(unitsPerInch, 1200);
}

// A converter script that records its arguments, one to a line, copies
// its input to its output and talks on both of its streams.
class ConvertWMFToSVGTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = MakeTestDir(wxS("convert with spaces"));
        m_temp = MakeTestDir(wxS("temp"));
        ASSERT_TRUE(wxSetEnv(wxS("TMPDIR"), m_temp));
        ASSERT_EQ(wxFileName::GetTempDir(), m_temp);
        m_args = m_dir + wxS("/args.txt");
        m_script = m_dir + wxS("/wmf2svg.sh");
        const std::string script = "#!/bin/sh\n"
                                   "for arg in \"$@\"; do printf '%s\\n' \"$arg\"; done > '" +
                                   m_args.utf8_string() +
                                   "'\n"
                                   "echo 'warning: fonts' >&2\n"
                                   "printf 'line one\\n\\n\\nline two\\n\\nline three\\n'\n"
                                   "[ \"$1\" = --no-output ] && exit 0\n"
                                   "while [ $# -gt 2 ]; do shift; done\n"
                                   "cp \"$1\" \"$2\"\n";
        ASSERT_TRUE(WriteTextFile(m_script, script));
        ASSERT_TRUE(wxFileName(m_script).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE));
    }

    void TearDown() override { wxUnsetEnv(wxS("TMPDIR")); }

    wxString Quoted(const wxString& path) const { return wxS("'") + path + wxS("'"); }

    wxString m_dir;
    wxString m_temp;
    wxString m_args;
    wxString m_script;
};

TEST_F(ConvertWMFToSVGTest, FileNamesReachConverterAsSingleArguments)
{
    const wxString input = m_dir + wxS("/my \"file\"; $(touch pwned) `touch pwned2`.wmf");
    ASSERT_TRUE(WriteTextFile(input, "metafile bytes"));

    wxString svg;
    wxString message;
    ASSERT_TRUE(wxMetaFileUtils::ConvertWMFToSVG(input, svg, Quoted(m_script) + wxS(" --flag"), message));
    EXPECT_EQ(svg, m_temp + wxS("/_tmp_my \"file\"; $(touch pwned) `touch pwned2`.svg"));
    EXPECT_EQ(ReadTextFile(svg), "metafile bytes");
    EXPECT_EQ(ReadTextFile(m_args),
              "--flag\n" + std::string(input.utf8_str()) + "\n" + std::string(svg.utf8_str()) + "\n");
    EXPECT_EQ(message, wxS("warning: fonts\nline one\nline two\nline three\n"));

    for (const wxString& dir : {m_dir, m_temp, wxGetCwd(), TestHome()})
    {
        EXPECT_FALSE(wxFileExists(dir + wxS("/pwned"))) << dir;
        EXPECT_FALSE(wxFileExists(dir + wxS("/pwned2"))) << dir;
    }
}

TEST_F(ConvertWMFToSVGTest, RelativeInputGoesAsAbsolutePath)
{
    // A name starting with '-' must not read as one of the converter's options.
    ASSERT_TRUE(WriteTextFile(m_dir + wxS("/-o.wmf"), "dash"));
    const wxString cwd = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(m_dir));
    wxString svg;
    wxString message;
    const bool converted = wxMetaFileUtils::ConvertWMFToSVG(wxS("-o.wmf"), svg, Quoted(m_script), message);
    wxSetWorkingDirectory(cwd);
    ASSERT_TRUE(converted);
    EXPECT_EQ(ReadTextFile(m_args), std::string((m_dir + wxS("/-o.wmf\n") + svg + wxS("\n")).utf8_str()));
    EXPECT_EQ(ReadTextFile(svg), "dash");
}

TEST_F(ConvertWMFToSVGTest, StaleOutputRemovedFirst)
{
    const wxString input = m_dir + wxS("/drawing.v2.wmf");
    ASSERT_TRUE(WriteTextFile(input, "x"));
    const wxString stale = m_temp + wxS("/_tmp_drawing.v2.svg");
    ASSERT_TRUE(WriteTextFile(stale, "old"));

    wxString svg;
    wxString message;
    EXPECT_FALSE(wxMetaFileUtils::ConvertWMFToSVG(input, svg, Quoted(m_script) + wxS(" --no-output"), message))
        << "the converter wrote nothing, so no old result may pass for a new one";
    EXPECT_EQ(svg, stale);
    EXPECT_FALSE(wxFileExists(stale));
    EXPECT_EQ(message, wxS("warning: fonts\nline one\nline two\nline three\n"));
}

TEST_F(ConvertWMFToSVGTest, ConverterThatCannotRun)
{
    const wxString input = m_dir + wxS("/drawing.wmf");
    ASSERT_TRUE(WriteTextFile(input, "x"));
    const wxString expected = wxS("There was a problem executing /nowhere/wmf2svg --x. Please check your WMF2SVG and "
                                  "Java settings.");
    for (const wxString& command : {wxString(wxS("/nowhere/wmf2svg --x")), wxString()})
    {
        wxString svg = wxS("stale");
        wxString message;
        EXPECT_FALSE(wxMetaFileUtils::ConvertWMFToSVG(input, svg, command, message)) << command;
        EXPECT_EQ(svg, wxString());
        if (!command.empty())
            EXPECT_EQ(message, expected);
        else
            EXPECT_FALSE(message.empty());
    }
}

} // namespace
