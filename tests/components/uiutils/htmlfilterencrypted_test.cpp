/*
 * Tests the encrypted HTML page filter: the stored layout of an .hte file, round trips through
 * Encrypt and Decrypt, refusal of damaged files, which locations the filter claims, how decoded
 * bytes become text, and use through wxFileSystem, wxHtmlWindow, the file helpers and, when its
 * path is defined at build time, the command-line tool. The layout is checked with a separately
 * written keystream and field reader, so the format is pinned by the test and not just by the
 * filter's own code. In-memory pages are wrapped as wxFSFile objects, and disk tests write into a
 * fresh directory made for each test.
 */
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/mstream.h>
#include <wx/process.h>
#include <wx/utils.h>

#include "uiutils/htmlfilterencrypted.h"
#include "support/testenv.h"

namespace {

// A short page with non-ASCII text stored as UTF-8; the literal is split so the hex escape ends
// before the letter that follows, which C++ would otherwise read as more hex digits.
const std::string kPage = "<html><body><h1>Help</h1><p>Gr\xC3\xBC\xC3\x9F"
                          "e aus der Hilfe</p></body></html>";

// The keystream as the header describes it, for checking files against the
// description rather than against the code.
std::string DescribedScramble(const std::string& page, wxUint32 seed)
{
    // Mixes the seed with a fixed constant; a zero state is replaced because the xorshift steps
    // below keep zero at zero and would give an all-zero keystream.
    wxUint32 state = seed ^ 0x7A3B9C5D;
    if (state == 0)
        state = 0x7A3B9C5D;
    std::string out;
    for (char c : page)
    {
        // One 32-bit xorshift step per byte with shifts 13, 17 and 5; the state advances before
        // use, so even the first byte is XORed with the top byte of a stepped state.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out += static_cast<char>(static_cast<unsigned char>(c) ^ (state >> 24));
    }
    return out;
}

// Reads four bytes at offset as a little-endian value: the loop starts at the highest byte and
// shifts each lower one in below it, so bytes 04 03 02 01 give 0x01020304. The caller must make
// sure four bytes exist there.
wxUint32 Field32(const std::string& stored, size_t offset)
{
    wxUint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(stored[offset + i]);
    return value;
}

// Wraps bytes in a wxFSFile at location with an empty MIME type and anchor; callers dereference
// the result within one expression, and the temporary lives until that expression ends.
std::unique_ptr<wxFSFile> MemoryFile(const std::string& bytes, const wxString& location)
{
    return std::make_unique<wxFSFile>(new wxMemoryInputStream(bytes.data(), bytes.size()), location, wxString(),
                                      wxString(), wxDateTime::Now());
}

// Each of the 256 byte values once, so a round trip covers every value, zero included.
std::string AllBytes()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    return bytes;
}

TEST(HteFormatTest, StoredAsDescribed)
{
    const std::string stored = wxHtmlFilterEncrypted::Encrypt("123456789", 0x01020304);
    // The checks fix the layout: five bytes of magic and version, then seed, length and CRC-32 of
    // the plain page as little-endian fields at 5, 9 and 13, and the scrambled page from 17, so
    // HeaderSize is 17.
    ASSERT_EQ(stored.size(), wxHtmlFilterEncrypted::HeaderSize + 9);
    EXPECT_EQ(stored.substr(0, 5), std::string("TVHE\x01"));
    EXPECT_EQ(Field32(stored, 5), 0x01020304u);
    EXPECT_EQ(Field32(stored, 9), 9u);
    EXPECT_EQ(Field32(stored, 13), 0xCBF43926u) << "the standard CRC-32 check value";
    EXPECT_EQ(stored.substr(17), DescribedScramble("123456789", 0x01020304));
}

struct RoundTripCase
{
    const char* name;
    std::string page;
    wxUint32 seed;
};

std::ostream& operator<<(std::ostream& out, const RoundTripCase& c)
{
    return out << c.name;
}

class HteRoundTripTest : public ::testing::TestWithParam<RoundTripCase>
{
};

TEST_P(HteRoundTripTest, DecryptsWhatEncryptWrote)
{
    const RoundTripCase& c = GetParam();
    const std::string stored = wxHtmlFilterEncrypted::Encrypt(c.page, c.seed);
    EXPECT_EQ(wxHtmlFilterEncrypted::GetSeed(stored), c.seed);
    // Starts with junk, so a passing Decrypt is shown to replace the buffer rather than append to
    // it.
    std::string page = "left over";
    ASSERT_TRUE(wxHtmlFilterEncrypted::Decrypt(stored, page));
    // EXPECT_TRUE with == keeps the 100000-byte and binary pages out of the failure output, which
    // EXPECT_EQ would print in full.
    EXPECT_TRUE(page == c.page);
    // The first eight plain bytes must appear nowhere in the stored file; for the zero-state row
    // this catches a keystream left at zero.
    if (c.page.size() > 8)
    {
        EXPECT_EQ(stored.find(c.page.substr(0, 8)), std::string::npos) << "the page is not readable as stored";
    }
}

// Seeds cover 0, the largest 32-bit value and the one equal to the mixing constant; the empty page
// is stored as a header with no payload.
INSTANTIATE_TEST_SUITE_P(Cases, HteRoundTripTest,
                         ::testing::Values(RoundTripCase{"empty", "", 5}, RoundTripCase{"page", kPage, 0},
                                           RoundTripCase{"all bytes", AllBytes(), 0xFFFFFFFF},
                                           // The seed that zeroes the state: a zero keystream would
                                           // store the page as it is.
                                           RoundTripCase{"zero state", kPage, 0x7A3B9C5D},
                                           RoundTripCase{"long", std::string(100000, '<'), 12345}));

TEST(HteFormatTest, SamePageSameFile)
{
    // With no seed argument the same page always gives the same file, so rebuilding unchanged help
    // gives identical bytes, while a one-byte change gives a different file.
    EXPECT_EQ(wxHtmlFilterEncrypted::Encrypt(kPage), wxHtmlFilterEncrypted::Encrypt(kPage));
    EXPECT_NE(wxHtmlFilterEncrypted::Encrypt(kPage), wxHtmlFilterEncrypted::Encrypt(kPage + " "));
}

struct DamageCase
{
    const char* name;
    // Takes the encrypted file by value and returns the damaged copy; the captureless lambdas
    // below convert to this pointer type.
    std::string (*damage)(std::string);
};

std::ostream& operator<<(std::ostream& out, const DamageCase& c)
{
    return out << c.name;
}

class HteDamageTest : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(HteDamageTest, DamagedFileRefused)
{
    // Each damage must make Decrypt fail and leave its output as it was, and ReadFile must return
    // a page saying the file is damaged instead of the stored bytes.
    const std::string stored = GetParam().damage(wxHtmlFilterEncrypted::Encrypt(kPage, 99));
    std::string page = "untouched";
    EXPECT_FALSE(wxHtmlFilterEncrypted::Decrypt(stored, page));
    EXPECT_EQ(page, "untouched");

    wxHtmlFilterEncrypted filter;
    const wxString text = filter.ReadFile(*MemoryFile(stored, wxS("memory:page.hte")));
    EXPECT_NE(text.Find(wxS("damaged")), wxNOT_FOUND) << text;
}

INSTANTIATE_TEST_SUITE_P(Cases, HteDamageTest,
                         ::testing::Values(DamageCase{"flipped page byte",
                                                      [](std::string s) {
                                                          // Offset 30 lies inside the payload, which starts at
                                                          // 17, so only the checksum can reveal the change.
                                                          s[30] ^= 0x01;
                                                          return s;
                                                      }},
                                           DamageCase{"flipped checksum",
                                                      [](std::string s) {
                                                          // Flips one bit in the lowest byte of the
                                                          // little-endian checksum field.
                                                          s[13] ^= 0x80;
                                                          return s;
                                                      }},
                                           DamageCase{"truncated",
                                                      [](std::string s) {
                                                          // Drops the last payload byte, so the data is one
                                                          // byte shorter than the length field says.
                                                          return s.substr(0, s.size() - 1);
                                                      }},
                                           DamageCase{"header only",
                                                      [](std::string s) {
                                                          // Keeps just the 17-byte header; the length field
                                                          // still claims the whole page.
                                                          return s.substr(0, 17);
                                                      }},
                                           DamageCase{"short header",
                                                      [](std::string s) {
                                                          // One byte short of a full header, so the checksum
                                                          // field cannot be read whole.
                                                          return s.substr(0, 16);
                                                      }},
                                           DamageCase{"extra byte",
                                                      [](std::string s) {
                                                          // One byte beyond what the length field allows:
                                                          // extra data is refused, not ignored.
                                                          return s + "x";
                                                      }},
                                           DamageCase{"other version",
                                                      [](std::string s) {
                                                          // Replaces the version byte after the four magic
                                                          // bytes.
                                                          s[4] = 2;
                                                          return s;
                                                      }},
                                           DamageCase{"huge length",
                                                      [](std::string s) {
                                                          // Sets the highest byte of the little-endian length
                                                          // field at 9 to 12, so it claims at least 0x7F000000
                                                          // bytes, far beyond the data.
                                                          s[12] = '\x7F';
                                                          return s;
                                                      }},
                                           DamageCase{"plain HTML",
                                                      [](std::string) {
                                                          // Readable HTML with no header at all.
                                                          return kPage;
                                                      }},
                                           DamageCase{"empty", [](std::string) {
                                                          return std::string();
                                                      }}));

struct LocationCase
{
    const char* location;
    bool readable;
};

std::ostream& operator<<(std::ostream& out, const LocationCase& c)
{
    return out << c.location;
}

class HteLocationTest : public ::testing::TestWithParam<LocationCase>
{
};

TEST_P(HteLocationTest, ReadsOnlyHtePages)
{
    wxHtmlFilterEncrypted filter;
    // The stream is empty, so only the location decides. Rows show a match on a last path part
    // ending in .hte in any case, an entry inside a zip archive included, but not .hte elsewhere
    // in the path or as part of a longer extension.
    EXPECT_EQ(filter.CanRead(*MemoryFile("", wxString::FromUTF8(GetParam().location))), GetParam().readable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HteLocationTest,
    ::testing::Values(LocationCase{"file:///help/page.hte", true}, LocationCase{"file:///help/PAGE.HTE", true},
                      LocationCase{"file:///help/book.zip#zip:intro.hte", true},
                      LocationCase{"file:///help/page.htm", false}, LocationCase{"file:///help/page.hte.htm", false},
                      LocationCase{"file:///help.hte/page", false}, LocationCase{"file:///help/hte", false},
                      LocationCase{"file:///help/page.htex", false}));

struct CharsetCase
{
    const char* name;
    std::string page;
    // A fragment that must appear in the decoded text.
    const wchar_t* text;
};

std::ostream& operator<<(std::ostream& out, const CharsetCase& c)
{
    return out << c.name;
}

class HteCharsetTest : public ::testing::TestWithParam<CharsetCase>
{
};

TEST_P(HteCharsetTest, PageTextInItsEncoding)
{
    const CharsetCase& c = GetParam();
    wxHtmlFilterEncrypted filter;
    // ReadFile turns decrypted bytes into text, taking the character set from a meta tag when it
    // names one that exists.
    const wxString text = filter.ReadFile(*MemoryFile(wxHtmlFilterEncrypted::Encrypt(c.page), wxS("memory:a.hte")));
    EXPECT_NE(text.Find(c.text), wxNOT_FOUND) << text;
}

// Declares iso-8859-2, so the bytes after it must be decoded in that set.
const char kLatin2Meta[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\">";
// Names a set that does not exist; the row shows the page is then read as UTF-8.
const char kBogusMeta[] = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=x-no-such-set\">";

// Bytes that are not valid UTF-8 fall back to Latin-1, and a NUL byte must not cut the text short,
// so what follows it still appears.
INSTANTIATE_TEST_SUITE_P(Cases, HteCharsetTest,
                         ::testing::Values(CharsetCase{"utf-8", kPage, L"Gr\u00FC\u00DFe aus"},
                                           CharsetCase{"latin-1 fallback",
                                                       "<p>Gr\xFC\xDF"
                                                       "e</p>",
                                                       L"Gr\u00FC\u00DFe"},
                                           CharsetCase{"meta charset", std::string(kLatin2Meta) + "<p>\xB1\xB3</p>",
                                                       L"\u0105\u0142"},
                                           CharsetCase{"unknown meta charset",
                                                       std::string(kBogusMeta) + "<p>Gr\xC3\xBC\xC3\x9F"
                                                                                 "e</p>",
                                                       L"Gr\u00FC\u00DFe"},
                                           CharsetCase{"nul byte", std::string("<p>a\0b</p>", 10), L"b</p>"}));

class HteFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Writes a freshly encrypted kPage into a new directory before each test, using the test
        // environment's helpers.
        m_dir = MakeTestDir(wxS("help"));
        m_page = m_dir + wxS("/page.hte");
        ASSERT_TRUE(WriteTextFile(m_page, wxHtmlFilterEncrypted::Encrypt(kPage)));
    }

    wxString m_dir;
    wxString m_page;
};

TEST_F(HteFileTest, ThroughFileSystem)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxFileSystem::FileNameToURL(m_page)));
    ASSERT_TRUE(file);
    wxHtmlFilterEncrypted filter;
    ASSERT_TRUE(filter.CanRead(*file));
    // Read through wxFileSystem from a file: URL, the page must come back exactly as kPage decoded
    // from UTF-8.
    EXPECT_EQ(filter.ReadFile(*file), wxString::FromUTF8(kPage.data(), kPage.size()));
}

TEST_F(HteFileTest, ShownByHtmlWindow)
{
    // AddFilter registers the filter with every wxHtmlWindow in the process, so the window below
    // reads .hte pages through it.
    wxHtmlWindow::AddFilter(new wxHtmlFilterEncrypted);
    // The right magic and version, but the header fields after them are not valid.
    ASSERT_TRUE(WriteTextFile(m_dir + wxS("/broken.hte"), "TVHE\x01 not really"));

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("help"));
    wxHtmlWindow* html = new wxHtmlWindow(frame);
    ASSERT_TRUE(html->LoadPage(wxFileSystem::FileNameToURL(m_page)));
    EXPECT_NE(html->ToText().Find(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F"
                                                     "e aus der Hilfe")),
              wxNOT_FOUND)
        << html->ToText();
    // No literal <h1> in the shown text proves the page went through the HTML parser, not shown as
    // plain text.
    EXPECT_EQ(html->ToText().Find(wxS("<h1>")), wxNOT_FOUND) << "read as HTML, not as text";

    ASSERT_TRUE(html->LoadPage(wxFileSystem::FileNameToURL(m_dir + wxS("/broken.hte"))));
    EXPECT_NE(html->ToText().Find(wxS("damaged")), wxNOT_FOUND) << html->ToText();
    // None of the damaged file's own bytes may reach the view.
    EXPECT_EQ(html->ToText().Find(wxS("TVHE")), wxNOT_FOUND);
    // Deleting the frame also deletes the html window, its child.
    delete frame;
}

TEST_F(HteFileTest, EmptyPageShowsNothing)
{
    // An empty result would send the viewer to its plain filter, which reads
    // on from where this one stopped.
    wxHtmlFilterEncrypted filter;
    // Encrypting an empty page still gives non-empty text from ReadFile.
    EXPECT_FALSE(filter.ReadFile(*MemoryFile(wxHtmlFilterEncrypted::Encrypt(""), wxS("memory:a.hte"))).empty());

    wxHtmlWindow::AddFilter(new wxHtmlFilterEncrypted);
    const wxString empty = m_dir + wxS("/empty.hte");
    ASSERT_TRUE(WriteTextFile(empty, wxHtmlFilterEncrypted::Encrypt("")));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("help"));
    wxHtmlWindow* html = new wxHtmlWindow(frame);
    ASSERT_TRUE(html->LoadPage(wxFileSystem::FileNameToURL(empty)));
    // Yet the window shows nothing for the empty page.
    EXPECT_EQ(html->ToText(), wxString());
    delete frame;
}

TEST_F(HteFileTest, FileFunctions)
{
    const wxString plain = m_dir + wxS("/page.htm");
    // DecryptFile writes the plain bytes, which must equal kPage.
    ASSERT_TRUE(wxHtmlFilterEncrypted::DecryptFile(m_page, plain));
    EXPECT_EQ(ReadTextFile(plain), kPage);

    const wxString again = m_dir + wxS("/again.hte");
    ASSERT_TRUE(wxHtmlFilterEncrypted::EncryptFile(plain, again));
    // Encrypting the plain file again must give exactly the same bytes as the page written in
    // SetUp.
    EXPECT_EQ(ReadTextFile(again), ReadTextFile(m_page));

    ASSERT_TRUE(WriteTextFile(m_dir + wxS("/broken.hte"), "nonsense"));
    EXPECT_FALSE(wxHtmlFilterEncrypted::DecryptFile(m_dir + wxS("/broken.hte"), m_dir + wxS("/out.htm")));
    // A failed call leaves no output file, whether the input is damaged or missing.
    EXPECT_FALSE(wxFileExists(m_dir + wxS("/out.htm")));
    EXPECT_FALSE(wxHtmlFilterEncrypted::EncryptFile(m_dir + wxS("/missing.htm"), m_dir + wxS("/out.hte")));
    EXPECT_FALSE(wxFileExists(m_dir + wxS("/out.hte")));
}

#ifdef TAVOLUX_HTE_TOOL
// The tool's exit status; its output is not looked at.
long RunTool(std::initializer_list<wxString> args)
{
    // Builds a null-terminated argv whose first entry is the tool's path defined at build time;
    // strings holds the text that argv points into while wxExecute runs.
    std::vector<wxString> strings{wxString::FromUTF8(TAVOLUX_HTE_TOOL)};
    strings.insert(strings.end(), args);
    std::vector<const wchar_t*> argv;
    for (const wxString& s : strings)
        argv.push_back(s.wc_str());
    argv.push_back(nullptr);
    wxProcess process;
    // Redirect captures the tool's output, so it stays out of the test log; with wxEXEC_SYNC,
    // wxExecute waits and returns the exit code.
    process.Redirect();
    return wxExecute(argv.data(), wxEXEC_SYNC, &process);
}

TEST_F(HteFileTest, CommandLineTool)
{
    const wxString source = m_dir + wxS("/source page.htm");
    const wxString made = m_dir + wxS("/made page.hte");
    const wxString back = m_dir + wxS("/back.htm");
    ASSERT_TRUE(WriteTextFile(source, kPage));
    // Exit code 0 on success; the file names contain spaces, so each argument must reach the tool
    // whole.
    EXPECT_EQ(RunTool({source, made}), 0);
    EXPECT_EQ(ReadTextFile(made), ReadTextFile(m_page));
    EXPECT_EQ(RunTool({wxS("--decrypt"), made, back}), 0);
    EXPECT_EQ(ReadTextFile(back), kPage);

    // Exit code 1 when the input cannot be decrypted, and no output file is made.
    EXPECT_EQ(RunTool({wxS("--decrypt"), source, m_dir + wxS("/nothing.htm")}), 1);
    EXPECT_FALSE(wxFileExists(m_dir + wxS("/nothing.htm")));
    // Exit code 2 when the output argument is missing.
    EXPECT_EQ(RunTool({source}), 2);
}
#endif

} // namespace
