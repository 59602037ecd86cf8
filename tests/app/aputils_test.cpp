// The application's free helper functions.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <wx/cshelp.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "aputils.h"
#include "tavolux.h"
#include "testenv.h"

namespace {

TEST(FindAppPath, VariableWinsEvenForAMissingFolder)
{
    wxSetEnv(wxS("TV_TEST_DIR"), wxS("/opt/t"));
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR")), wxS("/opt/t"));
}

// The variable names a folder, whose name may not even be UTF-8 (Latin-1
// "Progr\xe4mme"): its bytes come back as they were.
TEST(FindAppPath, VariableNamesTheFolderByItsBytes)
{
    for (const char* name : {"Progr\xc3\xa4mme", "Progr\xe4mme"})
    {
        const std::string folder = std::string(static_cast<const char*>(TestHome().fn_str())) + "/" + name;
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
        ASSERT_EQ(setenv("TV_TEST_DIR", folder.c_str(), 1), 0);

        const wxString found = apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR"));
        EXPECT_EQ(std::string(static_cast<const char*>(found.fn_str())), folder);
        EXPECT_TRUE(wxDirExists(found)) << folder;
    }
}

TEST(FindAppPath, EmptyOrUnnamedVariableIsIgnored)
{
    wxSetEnv(wxS("TV_TEST_DIR"), wxEmptyString);
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxS("TV_TEST_DIR")), wxS("/usr/bin"));
    EXPECT_EQ(apFindAppPath(wxS("/usr/bin/prog"), wxS("/home/u"), wxEmptyString), wxS("/usr/bin"));
}

TEST(FindAppPath, AbsoluteProgramPathGivesItsFolder)
{
    EXPECT_EQ(apFindAppPath(wxS("/Applications/X/Contents/MacOS/prog"), wxS("/home/u"), wxS("TV_UNSET_VAR")),
              wxS("/Applications/X/Contents/MacOS"));
}

TEST(FindAppPath, RelativeProgramPathIsFoundFromTheWorkingFolder)
{
    const wxString cwd = MakeTestDir(wxS("cwd"));
    ASSERT_TRUE(WriteTextFile(cwd + wxS("/bin/prog"), "#!/bin/sh\n"));

    EXPECT_EQ(apFindAppPath(wxS("bin/prog"), cwd, wxS("TV_UNSET_VAR")), cwd + wxS("/bin"));
    // A working folder that already ends in a separator gets no second one.
    EXPECT_EQ(apFindAppPath(wxS("bin/prog"), cwd + wxS("/"), wxS("TV_UNSET_VAR")), cwd + wxS("/bin"));
}

TEST(FindAppPath, SearchesPathThenGivesUp)
{
    const wxString binDir = MakeTestDir(wxS("pathdir"));
    ASSERT_TRUE(WriteTextFile(binDir + wxS("/tvprog"), "#!/bin/sh\n"));
    wxString oldPath;
    wxGetEnv(wxS("PATH"), &oldPath);
    wxSetEnv(wxS("PATH"), wxS("/nonexistent:") + binDir);

    EXPECT_EQ(apFindAppPath(wxS("tvprog"), wxS("/nonexistent-cwd"), wxS("TV_UNSET_VAR")), binDir);
    EXPECT_EQ(apFindAppPath(wxS("no-such-program"), wxS("/nonexistent-cwd"), wxS("TV_UNSET_VAR")), wxString());

    wxSetEnv(wxS("PATH"), oldPath);
}

TEST(ColourStrings, WriteRedGreenBlueAsUpperCaseHex)
{
    EXPECT_EQ(apColourToHexString(*wxWHITE), wxS("FFFFFF"));
    EXPECT_EQ(apColourToHexString(wxColour(1, 171, 255)), wxS("01ABFF"));
    EXPECT_EQ(apColourToHexString(wxColour(0, 0, 0, 12)), wxS("000000"));
}

TEST(ColourStrings, ReadPairsAndFallBackTo255)
{
    struct Case
    {
        const char* text;
        unsigned char red, green, blue;
    };
    const Case cases[] = {
        {"01ABFF", 1, 171, 255},
        {"8CACB3", 140, 172, 179},
        {"7f0000", 255, 0, 0},     // lower case is not a valid pair
        {"FF00", 255, 0, 255},     // too short: blue missing
        {"", 255, 255, 255},
        {"0000001234", 0, 0, 0},   // extra characters ignored
        {"G10203", 255, 2, 3},
        {" 10203", 255, 2, 3},
    };
    for (const Case& c : cases)
    {
        const wxColour colour = apHexStringToColour(c.text);
        EXPECT_EQ(colour, wxColour(c.red, c.green, c.blue)) << c.text;
        EXPECT_EQ(colour.Alpha(), wxALPHA_OPAQUE) << c.text;
    }
}

TEST(StringToInt, ReadsLikeAtoi)
{
    struct Case
    {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"42", 42},       {"  -17xyz", -17}, {"+8", 8},    {"abc", 0}, {"", 0},
        {"12,74", 12},    {"\t7", 7},        {"3.9", 3},   {"- 4", 0},
        {"99999999999999999999", 2147483647}, {"-99999999999999999999", -2147483647 - 1},
        {"12\xc3\xbc", 12}, // whatever follows the digits, in any locale
    };
    for (const Case& c : cases)
    {
        int value = -555;
        tvStringToInt(wxString::FromUTF8(c.text), &value);
        EXPECT_EQ(value, c.expected) << '"' << c.text << '"';
    }
}

TEST(FontStrings, ReadFieldsWithSizeRulesAndDefaults)
{
    struct Case
    {
        const char* text;
        int pointSize;
        wxFontStyle style;
        wxFontWeight weight;
        bool underlined;
        const char* face;
    };
    const Case cases[] = {
        {"9,74,90,400,0,Sans", 10, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"5", 8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"12,74,93,700,1,Serif", 12, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD, true, "Serif"},
        {"12,74,90,400,1,Face,With,Commas", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "Face"},
        {"14,,,,7,Monospace", 14, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, true, "Monospace"},
        {"12,0,0,0,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,999,999,5000,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,74,90,450,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"12,74,90,92,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, "Sans"},
        {"12,74,90,1000,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_EXTRAHEAVY, false, "Sans"},
        {"12,-1,-1,-1,0,Sans", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"1000,74,90,400,0,Sans", 1000, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Sans"},
        {"1001", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        // Found by fuzzing: sizes the toolkit cannot scale, styles no enum holds.
        {"11011101", 12, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"\x11" "18888,,805", 8, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, ""},
        {"12,74,94,400,0,Sans", 12, wxFONTSTYLE_SLANT, wxFONTWEIGHT_NORMAL, false, "Sans"},
    };
    for (const Case& c : cases)
    {
        const wxFont font = apStringToFont(c.text);
        ASSERT_TRUE(font.IsOk()) << c.text;
        EXPECT_EQ(font.GetPointSize(), c.pointSize) << c.text;
        EXPECT_EQ(font.GetStyle(), c.style) << c.text;
        EXPECT_EQ(font.GetWeight(), c.weight) << c.text;
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << c.text;
        if (*c.face)
        {
            EXPECT_EQ(font.GetFaceName(), c.face) << c.text;
        }
    }
}

TEST(FontStrings, WriteAllSixFields)
{
    const wxFont font(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName(wxS("Sans")));
    const wxString text = apFontToString(font);
    EXPECT_EQ(text, wxString::Format(wxS("12,%d,90,400,0,Sans"), static_cast<int>(font.GetFamily())));

    const wxFont bold(wxFontInfo(11).Bold().Italic().Underlined().FaceName(wxS("Serif")));
    EXPECT_EQ(apFontToString(bold),
              wxString::Format(wxS("11,%d,93,700,1,Serif"), static_cast<int>(bold.GetFamily())));
}

TEST(FontStrings, RoundTripKeepsTheFont)
{
    const wxFont original(wxFontInfo(15).Bold().Underlined().FaceName(wxS("Monospace")));
    const wxFont copy = apStringToFont(apFontToString(original));
    EXPECT_EQ(copy.GetPointSize(), 15);
    EXPECT_EQ(copy.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(copy.GetUnderlined());
    EXPECT_EQ(copy.GetFaceName(), wxS("Monospace"));
    EXPECT_EQ(apFontToString(copy), apFontToString(original));
}

TEST(MatchString, SubstringOrWholeWord)
{
    struct Case
    {
        const char* text;
        const char* pattern;
        bool wholeWord;
        bool expected;
    };
    const Case cases[] = {
        {"my car.", "car", true, true},
        {"my cart", "car", true, false},
        {"my cart", "car", false, true},
        {"scar car", "car", true, true},     // the second occurrence qualifies
        {"car", "car", true, true},
        {"cars carts", "car", true, false},
        {"", "car", true, false},
        {"", "car", false, false},
        {"Car", "car", false, false},        // case-sensitive
        {"(car)", "car", true, true},
        {"car_x", "car", true, true},        // an underscore is not alphanumeric
        {"x1car", "car", true, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apMatchString(c.text, c.pattern, c.wholeWord), c.expected)
            << '"' << c.text << "\" / " << c.pattern << " / " << c.wholeWord;
}

TEST(StripWhitespace, ModesAndLineEnds)
{
    struct Case
    {
        const char* text;
        int mode;
        bool lineEndsOnly;
        const char* expected;
    };
    const Case cases[] = {
        {" \tx \n", 3, false, "x"},
        {" \tx \n", 3, true, " \tx "},
        {" \tx \n", 1, false, "x \n"},
        {" \tx \n", 2, false, " \tx"},
        {" \tx \n", 0, false, " \tx \n"},
        {"\r\n x\r\n\r\n", 3, true, " x"},
        {" \t\r\n", 3, false, ""},
        {"\n\n", 2, true, ""},
        {"", 3, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apStripWhitespace(c.text, c.mode, c.lineEndsOnly), c.expected)
            << "mode " << c.mode << " line ends only " << c.lineEndsOnly;
}

TEST(TempDir, TmpThenTempThenSlashTmp)
{
    wxSetEnv(wxS("TMP"), wxS("/t/one"));
    wxSetEnv(wxS("TEMP"), wxS("/t/two"));
    EXPECT_EQ(wxGetTempDir(), wxS("/t/one"));
    wxSetEnv(wxS("TMP"), wxEmptyString);
    EXPECT_EQ(wxGetTempDir(), wxS("/t/two"));
    wxUnsetEnv(wxS("TEMP"));
    EXPECT_EQ(wxGetTempDir(), wxS("/tmp"));
    wxUnsetEnv(wxS("TMP"));
}

class NotebookHelpers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("notebook"));
        notebook = new wxNotebook(frame, wxID_ANY);
    }
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxNotebook* notebook = nullptr;
};

TEST_F(NotebookHelpers, FindPageByExactLabel)
{
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("General")), -1);
    EXPECT_EQ(apNotebookGetSelectedPage(notebook), nullptr);

    wxPanel* general = new wxPanel(notebook);
    wxPanel* sounds = new wxPanel(notebook);
    notebook->AddPage(general, wxS("General"));
    notebook->AddPage(sounds, wxS("Sounds"));

    EXPECT_EQ(apFindNotebookPage(notebook, wxS("General")), 0);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("Sounds")), 1);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("sounds")), -1);
    EXPECT_EQ(apFindNotebookPage(notebook, wxS("Sound")), -1);

    notebook->SetSelection(1);
    EXPECT_EQ(apNotebookGetSelectedPage(notebook), sounds);
}

TEST(ContextHelpButton, AddsButtonAndSpacerWithHelpText)
{
    // Help texts are kept by the help provider the program installs at start.
    delete wxHelpProvider::Set(new wxSimpleHelpProvider);
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("dialog"));
    wxBoxSizer* sizer = new wxBoxSizer(wxHORIZONTAL);
    frame->SetSizer(sizer);

    wxGetApp().GetSettings().m_showToolTips = true;
    apAddContextHelpButton(frame, sizer, wxALL, 5);
    wxGetApp().GetSettings().m_showToolTips = false;
    apAddContextHelpButton(frame, sizer, wxLEFT, 3);

    ASSERT_EQ(sizer->GetItemCount(), 4u);
    const wxString help = wxS("Invokes context-sensitive help for the clicked-on window.");
    for (size_t first : {size_t(0), size_t(2)})
    {
        wxSizerItem* buttonItem = sizer->GetItem(first);
        ASSERT_TRUE(buttonItem->IsWindow());
        wxWindow* button = buttonItem->GetWindow();
        EXPECT_EQ(button->GetId(), wxID_CONTEXT_HELP);
        EXPECT_EQ(button->GetHelpText(), help);
        EXPECT_EQ(buttonItem->GetProportion(), 0);

        wxSizerItem* spacer = sizer->GetItem(first + 1);
        ASSERT_TRUE(spacer->IsSpacer());
        EXPECT_EQ(spacer->GetSpacer(), wxSize(0, 0));
        EXPECT_EQ(spacer->GetFlag() & wxRIGHT, wxRIGHT);
        EXPECT_EQ(spacer->GetBorder(), 10);
    }
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetFlag(), wxALL);
    EXPECT_EQ(sizer->GetItem(size_t(0))->GetBorder(), 5);
    EXPECT_EQ(sizer->GetItem(size_t(2))->GetFlag(), wxLEFT);
    // Tooltips follow the setting.
    EXPECT_NE(sizer->GetItem(size_t(0))->GetWindow()->GetToolTip(), nullptr);
    EXPECT_EQ(sizer->GetItem(size_t(2))->GetWindow()->GetToolTip(), nullptr);

    frame->Destroy();
}

} // namespace
