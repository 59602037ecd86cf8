#include <cstdio>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/string.h>

#include "engine/cdata.h"
#include "fileutils/fileutils.h"
#include "support/testenv.h"

namespace {

const std::string kHead = "static const unsigned char abc_txt[] = {\n";

// The conversion as documented, one snprintf per entry: the yardstick for
// the block-wise formatting.
std::string ReferenceText(const std::string& name, std::string bytes, bool makeConst, bool eofAsZero)
{
    std::string text = std::string("static ") + (makeConst ? "const " : "") + "unsigned char " + name + "[] = {\n";
    if (eofAsZero)
        bytes.push_back('\0');
    int column = 1;
    char entry[16];
    for (const unsigned char byte : bytes)
    {
        if (column > 71)
        {
            text += '\n';
            column = 1;
        }
        std::snprintf(entry, sizeof entry, "0x%.2x, ", byte);
        text += entry;
        column += 6;
    }
    return text + "\n};\n";
}

// Whole-text comparison that reports where long texts part.
::testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                         << ", first difference at " << at << ": got \"" << actual.substr(from, 80)
                                         << "\", expected \"" << expected.substr(from, 80) << '"';
}

std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator() & 0xff);
    return bytes;
}

bool Exists(const wxString& path)
{
    return std::filesystem::exists(std::filesystem::u8path(path.utf8_string()));
}

int OpenDescriptors()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        (void)entry;
        ++count;
    }
    return count;
}

class ScopedWorkingDirectory
{
public:
    explicit ScopedWorkingDirectory(const wxString& folder) : m_old(wxGetCwd())
    {
        m_ok = wxSetWorkingDirectory(folder);
    }
    ~ScopedWorkingDirectory() { wxSetWorkingDirectory(m_old); }
    bool ok() const { return m_ok; }

private:
    wxString m_old;
    bool m_ok = false;
};

// ---------------------------------------------------------------------------
// Layout of the text.

struct FormatCase
{
    const char* label;
    const char* inputName;
    std::string content;
    bool makeConst;
    bool eofAsZero;
    std::string expected;
};

std::ostream& operator<<(std::ostream& out, const FormatCase& c)
{
    return out << c.label;
}

const FormatCase kFormatCases[] = {
    {"ThreeBytes", "abc.txt", "AB\n", true, false, kHead + "0x41, 0x42, 0x0a, \n};\n"},
    {"NotConst", "abc.txt", "AB\n", false, false, "static unsigned char abc_txt[] = {\n0x41, 0x42, 0x0a, \n};\n"},
    {"Empty", "x", "", true, false, "static const unsigned char x[] = {\n\n};\n"},
    // A full line has no break after it; the break comes before the 13th.
    {"TwelveBytes", "abc.txt", "ABCDEFGHIJKL", true, false,
     kHead + "0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, \n};\n"},
    {"ThirteenBytes", "abc.txt", "ABCDEFGHIJKLM", true, false,
     kHead + "0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, \n0x4d, \n};\n"},
    {"TwentyFiveBytes", "abc.txt", "ABCDEFGHIJKLMNOPQRSTUVWXY", true, false,
     kHead + "0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, \n"
             "0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, \n0x59, \n};\n"},
    // The end of file reads as one zero byte, then the text ends.
    {"EofAsZero", "abc.txt", "AB\n", true, true, kHead + "0x41, 0x42, 0x0a, 0x00, \n};\n"},
    {"EofAsZeroEmpty", "abc.txt", "", true, true, kHead + "0x00, \n};\n"},
    {"EofAsZeroAfterFullLine", "abc.txt", "ABCDEFGHIJKL", true, true,
     kHead + "0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c, \n0x00, \n};\n"},
};

class CDataFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(CDataFormatTest, WritesExactText)
{
    const FormatCase& c = GetParam();
    const wxString dir = MakeTestDir(wxS("cdata"));
    const wxString input = dir + wxS("/") + wxString::FromUTF8(c.inputName);
    const wxString output = dir + wxS("/out.inc");
    ASSERT_TRUE(WriteTextFile(input, c.content));

    EXPECT_TRUE(FileUtilities::ConvertFileToCData(input, output, c.makeConst, c.eofAsZero));
    EXPECT_EQ(ReadTextFile(output), c.expected);
    // The input is only read.
    EXPECT_EQ(ReadTextFile(input), c.content);
}

INSTANTIATE_TEST_SUITE_P(CData, CDataFormatTest, ::testing::ValuesIn(kFormatCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

TEST(CDataExport, WritesEveryByteValueInLowerCaseHex)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/all.bin"), bytes));

    ASSERT_TRUE(FileUtilities::ConvertFileToCData(dir + wxS("/all.bin"), dir + wxS("/all.inc"), true, false));
    EXPECT_EQ(ReadTextFile(dir + wxS("/all.inc")),
              "static const unsigned char all_bin[] = {\n"
              "0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, \n"
              "0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, \n"
              "0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23, \n"
              "0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, \n"
              "0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x3b, \n"
              "0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, \n"
              "0x48, 0x49, 0x4a, 0x4b, 0x4c, 0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53, \n"
              "0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x5b, 0x5c, 0x5d, 0x5e, 0x5f, \n"
              "0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x6b, \n"
              "0x6c, 0x6d, 0x6e, 0x6f, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, \n"
              "0x78, 0x79, 0x7a, 0x7b, 0x7c, 0x7d, 0x7e, 0x7f, 0x80, 0x81, 0x82, 0x83, \n"
              "0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x8e, 0x8f, \n"
              "0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0x9b, \n"
              "0x9c, 0x9d, 0x9e, 0x9f, 0xa0, 0xa1, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, \n"
              "0xa8, 0xa9, 0xaa, 0xab, 0xac, 0xad, 0xae, 0xaf, 0xb0, 0xb1, 0xb2, 0xb3, \n"
              "0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xbb, 0xbc, 0xbd, 0xbe, 0xbf, \n"
              "0xc0, 0xc1, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xcb, \n"
              "0xcc, 0xcd, 0xce, 0xcf, 0xd0, 0xd1, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, \n"
              "0xd8, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0xdf, 0xe0, 0xe1, 0xe2, 0xe3, \n"
              "0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xeb, 0xec, 0xed, 0xee, 0xef, \n"
              "0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa, 0xfb, \n"
              "0xfc, 0xfd, 0xfe, 0xff, \n"
              "};\n");
}

// Large inputs are read and formatted in blocks; line breaks must not
// depend on where a block ends.
struct LargeCase
{
    std::size_t size;
    bool eofAsZero;
};

std::ostream& operator<<(std::ostream& out, const LargeCase& c)
{
    return out << c.size << " bytes" << (c.eofAsZero ? ", eofAsZero" : "");
}

class CDataLargeTest : public ::testing::TestWithParam<LargeCase>
{
};

TEST_P(CDataLargeTest, MatchesOneEntryAtATimeFormatting)
{
    const LargeCase& c = GetParam();
    const wxString dir = MakeTestDir(wxS("cdata"));
    const std::string bytes = RandomBytes(c.size, static_cast<unsigned>(c.size));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/big.raw"), bytes));

    ASSERT_TRUE(FileUtilities::ConvertFileToCData(dir + wxS("/big.raw"), dir + wxS("/big.inc"), true, c.eofAsZero));
    EXPECT_TRUE(SameText(ReadTextFile(dir + wxS("/big.inc")), ReferenceText("big_raw", bytes, true, c.eofAsZero)));
}

INSTANTIATE_TEST_SUITE_P(CData, CDataLargeTest,
                         ::testing::Values(LargeCase{1 << 20, false}, LargeCase{(1 << 20) + 7, false},
                                           LargeCase{(3 << 19) + 11, true}),
                         [](const auto& testCase) {
                             return std::to_string(testCase.param.size) +
                                    (testCase.param.eofAsZero ? "_eofAsZero" : "");
                         });

// ---------------------------------------------------------------------------
// The array name.

struct NameCase
{
    const char* label;
    const char* fileName; // the bytes of the name on disk
    const char* arrayName;
};

std::ostream& operator<<(std::ostream& out, const NameCase& c)
{
    return out << c.label;
}

const NameCase kNameCases[] = {
    {"Extension", "photo.png", "photo_png"},
    {"CaseSpacesDots", "My Photo.v2.PNG", "My_Photo_v2_PNG"},
    // Not a valid C identifier, written as it is.
    {"LeadingDigit", "3d.png", "3d_png"},
    {"Punctuation", "a-b+c(1)~.gif", "a_b_c_1___gif"},
    {"NoExtension", "README", "README"},
    {"DotFile", ".hidden", "_hidden"},
    // A slash wins over a later backslash.
    {"BackslashAfterSlash", "a\\b.png", "a_b_png"},
    // One underscore per byte of the name on disk (and one for the dot).
    {"TwoByteCharacter", "caf\xc3\xa9.png", "caf___png"},
    {"ThreeByteCharacter", "\xe2\x82\xac.bin", "____bin"},
    {"InFolderWithAccents", "d\xc3\xafr/a.png", "a_png"},
    // Not UTF-8: a Latin-1 "caf\xe9" from an old disk.
    {"Latin1", "caf\xe9.png", "caf__png"},
};

class CDataNameTest : public ::testing::TestWithParam<NameCase>
{
};

// In this process the C library keeps the "C" locale the toolkit leaves it
// in: names beyond ASCII must work there, and give the array the same name
// as in the program, which takes the environment's character type.
TEST_P(CDataNameTest, NamesTheArrayAfterTheFileName)
{
    const NameCase& c = GetParam();
    const wxString dir = MakeTestDir(wxS("cdata"));
    // As a folder listing names the file.
    const wxString input = dir + wxS("/") + wxString(c.fileName, *wxConvFileName);
    ASSERT_TRUE(WriteTextFile(input, "Z"));
    const wxString output = input + wxS(".inc");

    ASSERT_TRUE(FileUtilities::ConvertFileToCData(input, output, true, false));
    EXPECT_EQ(ReadTextFile(output), std::string("static const unsigned char ") + c.arrayName + "[] = {\n0x5a, \n};\n");
}

INSTANTIATE_TEST_SUITE_P(CData, CDataNameTest, ::testing::ValuesIn(kNameCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

struct RelativeCase
{
    const char* label;
    const char* path; // relative to the working folder
    const char* arrayName;
};

std::ostream& operator<<(std::ostream& out, const RelativeCase& c)
{
    return out << c.label;
}

const RelativeCase kRelativeCases[] = {
    // On Linux this is one file whose name holds backslashes.
    {"BackslashesOnly", "dir\\sub\\pic.png", "pic_png"},
    {"TrailingBackslash", "odd\\", ""},
    {"NoSeparator", "plain.bin", "plain_bin"},
};

class CDataRelativePathTest : public ::testing::TestWithParam<RelativeCase>
{
};

TEST_P(CDataRelativePathTest, NamesTheArrayAfterTheLastSeparator)
{
    const RelativeCase& c = GetParam();
    const wxString dir = MakeTestDir(wxS("cdata"));
    const wxString path = wxString::FromUTF8(c.path);
    ASSERT_TRUE(WriteTextFile(dir + wxS("/") + path, "Z"));
    const ScopedWorkingDirectory cwd(dir);
    ASSERT_TRUE(cwd.ok());

    ASSERT_TRUE(FileUtilities::ConvertFileToCData(path, wxS("out.inc"), false, false));
    EXPECT_EQ(ReadTextFile(dir + wxS("/out.inc")),
              std::string("static unsigned char ") + c.arrayName + "[] = {\n0x5a, \n};\n");
}

INSTANTIATE_TEST_SUITE_P(CData, CDataRelativePathTest, ::testing::ValuesIn(kRelativeCases),
                         [](const auto& testCase) { return std::string(testCase.param.label); });

// ---------------------------------------------------------------------------
// Failures.

TEST(CDataExportErrors, MissingInputCreatesNoOutput)
{
    const wxString dir = MakeTestDir(wxS("cdata"));

    EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/missing.png"), dir + wxS("/out.inc"), true, false));
    EXPECT_FALSE(Exists(dir + wxS("/out.inc")));
}

TEST(CDataExportErrors, UnopenableOutputClosesTheInput)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/in.bin"), "AB"));
    const int descriptors = OpenDescriptors();

    EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/in.bin"), dir + wxS("/no/such/out.inc"), true, false));
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

// The output's name is usually made from the input's: a link there is
// refused, whether it points beside it, elsewhere or nowhere.
TEST(CDataExportErrors, LinkAtTheOutputIsLeftAlone)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(wxFileName::Mkdir(dir + wxS("/out")));
    ASSERT_TRUE(wxFileName::Mkdir(dir + wxS("/outside")));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/in.bin"), "AB"));
    const struct
    {
        const char* target;
        const char* targetFile;
    } links[] = {{"keep.txt", "out/keep.txt"},
                 {"../outside/victim.conf", "outside/victim.conf"},
                 {"../outside/nothing.conf", nullptr}};
    for (const auto& link : links)
    {
        SCOPED_TRACE(link.target);
        const wxString output = dir + wxS("/out/in.inc");
        if (link.targetFile)
        {
            ASSERT_TRUE(WriteTextFile(dir + wxS("/") + link.targetFile, "keep me"));
        }
        ASSERT_EQ(symlink(link.target, output.fn_str()), 0);

        EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/in.bin"), output, true, false));

        if (link.targetFile)
        {
            EXPECT_EQ(ReadTextFile(dir + wxS("/") + link.targetFile), "keep me");
        }
        EXPECT_FALSE(Exists(dir + wxS("/outside/nothing.conf")));
        EXPECT_TRUE(wxFileName::Exists(output, wxFILE_EXISTS_SYMLINK | wxFILE_EXISTS_NO_FOLLOW));
        ASSERT_TRUE(wxRemoveFile(output));
    }
}

// Small texts fail only when the file is closed (the buffered text is
// written then); large ones already while writing.
class CDataFullDiskTest : public ::testing::TestWithParam<std::size_t>
{
};

TEST_P(CDataFullDiskTest, ReportsWriteFailure)
{
    if (!Exists(wxS("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/in.bin"), RandomBytes(GetParam(), 1)));
    const int descriptors = OpenDescriptors();

    EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/in.bin"), wxS("/dev/full"), true, false));
    EXPECT_EQ(OpenDescriptors(), descriptors);
}

INSTANTIATE_TEST_SUITE_P(CData, CDataFullDiskTest, ::testing::Values(std::size_t{3}, std::size_t{4} << 20));

TEST(CDataExportErrors, UnreadableInputFails)
{
    // A folder opens for reading but every read fails.
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(wxFileName::Mkdir(dir + wxS("/folder")));

    EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/folder"), dir + wxS("/out.inc"), true, false));
    EXPECT_FALSE(FileUtilities::ConvertFileToCData(dir + wxS("/folder"), dir + wxS("/out.inc"), true, true));
}

TEST(CDataExport, TruncatesAnExistingOutput)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/abc.txt"), "AB\n"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/out.inc"), std::string(5000, 'q')));

    ASSERT_TRUE(FileUtilities::ConvertFileToCData(dir + wxS("/abc.txt"), dir + wxS("/out.inc"), true, false));
    EXPECT_EQ(ReadTextFile(dir + wxS("/out.inc")), kHead + "0x41, 0x42, 0x0a, \n};\n");
}

// A writer that hands over its own open stream (a safe writer's new file)
// gets the text where the stream stands, and the stream back open.
TEST(CDataExport, WritesIntoAnOpenStreamAndLeavesItOpen)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/abc.txt"), "AB\n"));
    FILE* input = std::fopen((dir + wxS("/abc.txt")).fn_str(), "rb");
    ASSERT_NE(input, nullptr);
    FILE* stream = std::fopen((dir + wxS("/out.inc")).fn_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs("// before\n", stream);

    EXPECT_TRUE(tvWriteCData(input, stream, tvCDataArrayName("/any/folder/abc.txt"), true, false));
    std::fclose(input);
    EXPECT_NE(std::fputs("// after\n", stream), EOF);
    ASSERT_EQ(std::fclose(stream), 0);
    EXPECT_EQ(ReadTextFile(dir + wxS("/out.inc")), "// before\n" + kHead + "0x41, 0x42, 0x0a, \n};\n// after\n");
}

// ---------------------------------------------------------------------------
// myfgetc

class CDataMyfgetcTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(CDataMyfgetcTest, ReturnsBytesThenTheEndValue)
{
    const bool eofAsZero = GetParam();
    const wxString dir = MakeTestDir(wxS("cdata"));
    ASSERT_TRUE(WriteTextFile(dir + wxS("/in.bin"), std::string("\x00\xff\x41", 3)));
    FILE* file = std::fopen((dir + wxS("/in.bin")).utf8_str(), "rb");
    ASSERT_NE(file, nullptr);

    // 0xff must not come back as EOF.
    EXPECT_EQ(myfgetc(file, eofAsZero), 0x00);
    EXPECT_EQ(myfgetc(file, eofAsZero), 0xff);
    EXPECT_EQ(myfgetc(file, eofAsZero), 0x41);
    const int end = eofAsZero ? 0 : EOF;
    EXPECT_EQ(myfgetc(file, eofAsZero), end);
    EXPECT_EQ(myfgetc(file, eofAsZero), end);
    std::fclose(file);
}

TEST_P(CDataMyfgetcTest, ReadErrorGivesEof)
{
    const wxString dir = MakeTestDir(wxS("cdata"));
    FILE* file = std::fopen(dir.utf8_str(), "rb");
    ASSERT_NE(file, nullptr);

    EXPECT_EQ(myfgetc(file, GetParam()), EOF);
    std::fclose(file);
}

INSTANTIATE_TEST_SUITE_P(CData, CDataMyfgetcTest, ::testing::Bool(),
                         [](const auto& testCase) { return std::string(testCase.param ? "EofAsZero" : "EofAsEof"); });

} // namespace
