/*
 * Tests the HiDPI helper's static settings and functions with GoogleTest, many of them
 * table-driven: layout scaling, display and bitmap scale factors, emulation of HTML dimensions,
 * picking the nearest bitmap width or size, standard icon sizes, scaled bitmap names, and whether
 * a window gains from sharper bitmaps. The HiDPITest fixture copies each HiDPI static at
 * construction and writes it back in its destructor, so any case may set those statics freely.
 * Windows come from ScaledFrame, which reports a chosen content scale, and the fixture owns and
 * deletes them. Each table row pairs inputs with expected results, and the operator<< overloads
 * name a row when it fails.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/frame.h>

#include "uiutils/hidpi.h"

// Readable values in failure messages.
static void PrintTo(const wxString& text, std::ostream* out)
{
    *out << '"' << text.utf8_string() << '"';
}

// Prints a size as width x height, so a failed comparison involving wxDefaultSize reads -1x-1
// instead of a byte dump.
static void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << "x" << size.y;
}

namespace {

// A frame that reports whatever display scale a test needs; the virtual
// display the tests run on is always 1.
class ScaledFrame : public wxFrame
{
public:
    // Parentless top-level frame that is never shown; the scale it reports comes only from
    // m_scale, not from the test display.
    explicit ScaledFrame(double scale) : wxFrame(nullptr, wxID_ANY, wxS("scaled")), m_scale(scale) {}

    // Overrides the window's own factor, so HiDPI functions that ask the window see the test's
    // value, such as 3.0 in the scale-factor rows.
    double GetContentScaleFactor() const override { return m_scale; }

private:
    // Set once in the constructor and never changed.
    double m_scale;
};

// HiDPI keeps its settings in statics; every test puts them back.
class HiDPITest : public ::testing::Test
{
protected:
    // Takes a snapshot of each static before the test body runs; the members are const, so nothing
    // can alter a saved value before the destructor restores it.
    HiDPITest()
        : m_useScaling(HiDPI::sm_useScaling),
          m_retinaBitmapMode(HiDPI::sm_retinaBitmapMode),
          m_scaleEmulation(HiDPI::sm_scaleEmulation),
          m_bitmapScaleMode(HiDPI::sm_bitmapScaleMode),
          m_bitmapScaleThreshold(HiDPI::sm_bitmapScaleThreshold),
          m_bitmapChooseSmaller(HiDPI::sm_bitmapChooseSmaller),
          m_hiDPIModeWindows(HiDPI::sm_hiDPIModeWindows),
          m_hqArtwork(HiDPI::sm_hqArtwork)
    {}

    // GoogleTest destroys the fixture after every test, even one with failed expectations, so the
    // next test or row starts from the values that were current before this test rather than from
    // whatever this test left behind.
    ~HiDPITest() override
    {
        HiDPI::sm_useScaling = m_useScaling;
        HiDPI::sm_retinaBitmapMode = m_retinaBitmapMode;
        HiDPI::sm_scaleEmulation = m_scaleEmulation;
        HiDPI::sm_bitmapScaleMode = m_bitmapScaleMode;
        HiDPI::sm_bitmapScaleThreshold = m_bitmapScaleThreshold;
        HiDPI::sm_bitmapChooseSmaller = m_bitmapChooseSmaller;
        HiDPI::sm_hiDPIModeWindows = m_hiDPIModeWindows;
        HiDPI::sm_hqArtwork = m_hqArtwork;

        // Clears the top window before the frames are deleted, because FromTopWindowWhenNoneGiven
        // installs one of them; a leftover pointer would break
        // ScaleFactorWithoutAnyWindowIsTheScreens, which asserts that there is none.
        wxTheApp->SetTopWindow(nullptr);
        for (wxFrame* frame : m_frames)
            delete frame;
    }

    // Returns a new frame that reports scale; the fixture keeps ownership, so callers must not
    // delete it, and it lives until the test ends.
    wxFrame* MakeFrame(double scale)
    {
        m_frames.push_back(new ScaledFrame(scale));
        return m_frames.back();
    }

private:
    // Saved copies of the HiDPI statics, declared in the same order as the constructor's
    // initialiser list, so the list runs in the order it is written.
    const bool m_useScaling;
    const int m_retinaBitmapMode;
    const double m_scaleEmulation;
    const int m_bitmapScaleMode;
    const int m_bitmapScaleThreshold;
    const bool m_bitmapChooseSmaller;
    const bool m_hiDPIModeWindows;
    const bool m_hqArtwork;
    // Frames made by MakeFrame during the current test, deleted by the destructor.
    std::vector<wxFrame*> m_frames;
};

// Adds a row parameter to the restoring fixture, so table-driven tests get the same cleanup; Case
// is the row type that GetParam returns.
template <typename Case>
class HiDPICaseTest : public HiDPITest, public ::testing::WithParamInterface<Case>
{
};

// Converts a row's widths to the wxArrayInt that FindNearestWidths and FindNearestSize take,
// keeping the order and the duplicates that some rows test.
wxArrayInt ToArray(const std::vector<int>& widths)
{
    wxArrayInt array;
    for (int width : widths)
        array.Add(width);
    return array;
}

// Prints widths as {16,24}: the ternary puts a comma before each element except the first, and an
// empty list prints {}.
std::ostream& operator<<(std::ostream& out, const std::vector<int>& widths)
{
    out << '{';
    for (size_t i = 0; i < widths.size(); ++i)
        out << (i ? "," : "") << widths[i];
    return out << '}';
}

// Layout scaling

TEST_F(HiDPITest, ScaleKeepsLayoutValues)
{
    wxFrame* frame = MakeFrame(2.0);
    // Layout coordinates are logical here, whatever the display or emulation.
    HiDPI::sm_scaleEmulation = 1.5;

    // Runs every check once with no window and once with a frame of scale 2, so Scale must ignore
    // the window, the display and the 1.5 emulation; -1 and wxDefaultSize pass through, so
    // default-size markers survive.
    for (const wxWindow* window : {static_cast<const wxWindow*>(nullptr), static_cast<const wxWindow*>(frame)})
    {
        EXPECT_EQ(HiDPI::Scale(250, window), 250);
        EXPECT_EQ(HiDPI::Scale(0, window), 0);
        EXPECT_EQ(HiDPI::Scale(-1, window), -1);
        EXPECT_EQ(HiDPI::Scale(wxDefaultSize, window), wxDefaultSize);
        EXPECT_EQ(HiDPI::Scale(wxSize(640, 480), window), wxSize(640, 480));
        EXPECT_EQ(HiDPI::Scale(wxSize(30, -1), window), wxSize(30, -1));
    }
}

// Display and bitmap scale

struct ScaleFactorCase
{
    bool useScaling;
    int retinaBitmapMode;
    double emulation;
    // Expected GetContentScaleFactor: with scaling on and retina mode 0 it is the window's 3 times
    // the emulation, so 3 × 1.5 = 4.5 and 3 × 0.5 = 1.5.
    double contentScale;
    // Expected GetBitmapScale, which leaves emulation out: mode 0 with scaling gives 3 at every
    // emulation, mode 2 gives 2, and mode 1 or scaling off gives 1.
    double bitmapScale;
};

// Names a row by its inputs only; the failed expectation already prints the expected and actual
// values.
std::ostream& operator<<(std::ostream& out, const ScaleFactorCase& c)
{
    return out << "useScaling " << c.useScaling << ", retina mode " << c.retinaBitmapMode << ", emulation "
               << c.emulation;
}

// All with a window whose display scale is 3.
const ScaleFactorCase kScaleFactorCases[] = {
    {true, 0, 1.0, 3.0, 3.0},  {true, 0, 1.5, 4.5, 3.0},  {true, 0, 0.5, 1.5, 3.0},
    {false, 0, 1.5, 1.0, 1.0}, {false, 2, 1.0, 1.0, 1.0}, {true, 1, 1.0, 1.0, 1.0},
    {true, 1, 1.5, 1.0, 1.0},  {true, 2, 1.0, 2.0, 2.0},  {true, 2, 1.5, 2.0, 2.0},
};

using ScaleFactorTest = HiDPICaseTest<ScaleFactorCase>;

// Sets the three statics from the row before making the frame, then passes that frame to both
// functions.
TEST_P(ScaleFactorTest, FromGivenWindow)
{
    const ScaleFactorCase& c = GetParam();
    HiDPI::sm_useScaling = c.useScaling;
    HiDPI::sm_retinaBitmapMode = c.retinaBitmapMode;
    HiDPI::sm_scaleEmulation = c.emulation;
    const wxWindow* window = MakeFrame(3.0);

    EXPECT_DOUBLE_EQ(HiDPI::GetContentScaleFactor(window), c.contentScale);
    EXPECT_DOUBLE_EQ(HiDPI::GetBitmapScale(window), c.bitmapScale);
}

// Same rows, but the frame becomes the app's top window and no window is passed, so both functions
// must fall back to the top window and still give the row's results.
TEST_P(ScaleFactorTest, FromTopWindowWhenNoneGiven)
{
    const ScaleFactorCase& c = GetParam();
    HiDPI::sm_useScaling = c.useScaling;
    HiDPI::sm_retinaBitmapMode = c.retinaBitmapMode;
    HiDPI::sm_scaleEmulation = c.emulation;
    wxTheApp->SetTopWindow(MakeFrame(3.0));

    EXPECT_DOUBLE_EQ(HiDPI::GetContentScaleFactor(), c.contentScale);
    EXPECT_DOUBLE_EQ(HiDPI::GetBitmapScale(), c.bitmapScale);
}

// Runs both scale-factor tests once for each of the nine rows.
INSTANTIATE_TEST_SUITE_P(HiDPI, ScaleFactorTest, ::testing::ValuesIn(kScaleFactorCases));

TEST_F(HiDPITest, ScaleFactorWithoutAnyWindowIsTheScreens)
{
    // Relies on the previous fixture having cleared the top window; a leftover frame would supply
    // the answer instead of the screen.
    ASSERT_EQ(wxTheApp->GetTopWindow(), nullptr);
    HiDPI::sm_retinaBitmapMode = 0;
    HiDPI::sm_useScaling = true;
    // The screen's real factor varies from machine to machine, so the test only checks that it is
    // positive and that the emulation set next leaves it unchanged.
    const double display = HiDPI::GetBitmapScale();
    EXPECT_GT(display, 0.0);

    // Emulation applies to windows only, not to the bare screen factor.
    HiDPI::sm_scaleEmulation = 2.0;
    EXPECT_DOUBLE_EQ(HiDPI::GetContentScaleFactor(), display);
    EXPECT_DOUBLE_EQ(HiDPI::GetBitmapScale(), display);

    // Retina mode 2 forces 2 for both values even with no window at all.
    HiDPI::sm_retinaBitmapMode = 2;
    EXPECT_DOUBLE_EQ(HiDPI::GetContentScaleFactor(), 2.0);
    EXPECT_DOUBLE_EQ(HiDPI::GetBitmapScale(), 2.0);
}

// Emulation

struct EmulationCase
{
    double emulation;
    // Expected Emulating() result, false only in the rows with emulation 1.0.
    bool emulating;
    int value;
    // Expected ScaleHtmlDimension result: the value times the emulation, rounded to nearest, with
    // 0.5 going up in these rows, e.g. 15 × 1.5 = 22.5 gives 23 and 15 × 0.5 = 7.5 gives 8.
    int scaled;
};

std::ostream& operator<<(std::ostream& out, const EmulationCase& c)
{
    return out << "emulation " << c.emulation << ", value " << c.value;
}

const EmulationCase kEmulationCases[] = {
    {1.0, false, 15, 15}, {1.0, false, 0, 0}, {1.5, true, 10, 15}, {1.5, true, 15, 23}, // 22.5 rounds up
    {1.25, true, 9, 11},                                                                // 11.25 rounds down
    {2.0, true, -4, -8},  {0.5, true, 15, 8},
};

using EmulationTest = HiDPICaseTest<EmulationCase>;

TEST_P(EmulationTest, ScalesHtmlDimensionsOnlyWhenEmulating)
{
    const EmulationCase& c = GetParam();
    HiDPI::sm_scaleEmulation = c.emulation;

    EXPECT_EQ(HiDPI::Emulating(), c.emulating);
    EXPECT_EQ(HiDPI::ScaleHtmlDimension(c.value), c.scaled);
    // A frame of scale 2 must not change the result: only the emulation scales HTML dimensions, so
    // 10 at 1.5 gives 15 with or without a window.
    EXPECT_EQ(HiDPI::ScaleHtmlDimension(c.value, MakeFrame(2.0)), c.scaled);
}

INSTANTIATE_TEST_SUITE_P(HiDPI, EmulationTest, ::testing::ValuesIn(kEmulationCases));

// Nearest available widths

struct WidthsCase
{
    std::vector<int> widths;
    int requested;
    bool found;
    // Nearest width at or below the requested one and its distance in percent of the requested
    // width, or -1 and 0 if there is none; 16 for 20 gives (20 − 16) / 20 = 20%.
    int lower, lowerPercent;
    // Nearest width at or above, with the same percentage rule; 48 for 30 gives 18 / 30 = 60%, and
    // 16 for the same 30 gives 14 / 30 = 46.7, which rounds to 47.
    int higher, higherPercent;
};

std::ostream& operator<<(std::ostream& out, const WidthsCase& c)
{
    return out << c.requested << " in " << c.widths;
}

const WidthsCase kWidthsCases[] = {
    {{16, 24}, 20, true, 16, 20, 24, 20},
    {{16, 24, 32, 48, 64}, 100, true, 64, 36, -1, 0},
    {{16, 24, 32}, 10, true, -1, 0, 16, 60},
    // An exact width is a neighbour on both sides.
    {{16, 24, 32}, 24, true, 24, 0, 24, 0},
    {{24}, 24, true, 24, 0, 24, 0},
    // Order and duplicates do not matter; percentages are rounded.
    {{64, 16, 32, 24}, 30, true, 24, 20, 32, 7},
    {{24, 16, 24}, 20, true, 16, 20, 24, 20},
    {{16, 48}, 30, true, 16, 47, 48, 60},
    {{33}, 40, true, 33, 18, -1, 0}, // 17.5 rounds up
    {{}, 24, false, -1, 0, -1, 0},
    {{16, 24}, 0, false, -1, 0, -1, 0},
};

// Plain parameterised base, with no restoring fixture: these rows set no HiDPI statics.
class FindNearestWidthsTest : public ::testing::TestWithParam<WidthsCase>
{
};

TEST_P(FindNearestWidthsTest, FindsNeighboursAndDistances)
{
    const WidthsCase& c = GetParam();
    // Junk in the outputs must be overwritten, also on failure.
    int lower = 999, lowerPercent = 999, higher = 999, higherPercent = 999;

    // Presetting the outputs to 999 proves that all four are written on success and on failure
    // alike, including -1 and 0 for a side with no neighbour.
    EXPECT_EQ(HiDPI::FindNearestWidths(ToArray(c.widths), c.requested, lower, lowerPercent, higher, higherPercent),
              c.found);

    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(lowerPercent, c.lowerPercent);
    EXPECT_EQ(higher, c.higher);
    EXPECT_EQ(higherPercent, c.higherPercent);
}

INSTANTIATE_TEST_SUITE_P(HiDPI, FindNearestWidthsTest, ::testing::ValuesIn(kWidthsCases));

// Choosing a bitmap size

struct SizeCase
{
    std::vector<int> widths;
    wxSize requested;
    // Value stored in sm_bitmapScaleMode; the rows show 0 keeps the request, 1 always takes a
    // neighbour, 2 takes the nearer of two unequal neighbours but applies the threshold otherwise,
    // and 3 or 4 always apply the threshold.
    int mode;
    // Percentage stored in sm_bitmapScaleThreshold; a distance equal to it still counts as within
    // it, so 60 accepts 16 for a request of 10 but 59 does not.
    int threshold;
    bool chooseSmaller;
    wxSize expected;
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c)
{
    return out << c.requested.x << "x" << c.requested.y << " in " << c.widths << ", mode " << c.mode << ", threshold "
               << c.threshold << ", smaller " << c.chooseSmaller;
}

// Widths shared by many rows; that they are sorted does not matter, since the order rows show
// FindNearestWidths ignores order.
const std::vector<int> kIcons = {16, 24, 32, 48, 64};

// Distances used below: 30 in kIcons has 24 at 20% and 32 at 7%; 26 has 24 at 8% and 32 at 23%; 36
// in {16,64} has 16 at 56% and 64 at 78%; 20 in {16,24} has both at 20%. A chosen width comes back
// as a square, so 100x80 becomes 64x64, since only the requested width is looked up.
const SizeCase kSizeCases[] = {
    // Mode 0 or no neighbour: the request stands.
    {{16, 24}, {20, 30}, 0, 25, false, {20, 30}},
    {{}, {20, 30}, 1, 25, false, {20, 30}},
    {{16, 24}, {0, 0}, 1, 25, false, {0, 0}},

    // One neighbour: taken unless too far away outside mode 1.
    {kIcons, {100, 80}, 1, 25, false, {64, 64}},
    {kIcons, {100, 80}, 1, 25, true, {64, 64}},
    {kIcons, {100, 80}, 2, 25, false, {100, 80}},
    {kIcons, {100, 80}, 3, 25, false, {100, 80}},
    {kIcons, {100, 80}, 2, 40, false, {64, 64}},
    {kIcons, {70, 70}, 3, 25, false, {64, 64}},
    {{16, 24}, {10, 12}, 1, 25, false, {16, 16}},
    {{16, 24}, {10, 12}, 1, 25, true, {16, 16}},
    {{16, 24}, {10, 12}, 3, 59, false, {10, 12}},
    {{16, 24}, {10, 12}, 3, 60, false, {16, 16}},

    // Both at the same distance, an exact match included.
    {{16, 24}, {20, 20}, 1, 25, false, {24, 24}},
    {{16, 24}, {20, 20}, 1, 25, true, {16, 16}},
    {{16, 24}, {20, 20}, 2, 25, false, {24, 24}},
    {{16, 24}, {20, 20}, 2, 25, true, {16, 16}},
    {{16, 24}, {20, 20}, 3, 20, false, {24, 24}},
    {{16, 24}, {20, 20}, 3, 19, false, {20, 20}},
    {{16, 24}, {20, 20}, 2, 10, true, {20, 20}},
    {{16, 24}, {20, 20}, 1, 10, false, {24, 24}},
    {{16, 24, 32}, {24, 30}, 3, 0, false, {24, 24}},
    {{16, 24, 32}, {24, 30}, 1, 25, true, {24, 24}},

    // Different distances: mode 1 goes by the choose-smaller setting...
    {kIcons, {30, 30}, 1, 25, false, {32, 32}},
    {kIcons, {30, 30}, 1, 25, true, {24, 24}},
    {kIcons, {26, 26}, 1, 25, false, {32, 32}},
    {kIcons, {26, 26}, 1, 25, true, {24, 24}},
    {{16, 64}, {36, 36}, 1, 25, false, {64, 64}},
    {{16, 64}, {36, 36}, 1, 25, true, {16, 16}},
    // ...other modes take the nearer one...
    {kIcons, {30, 30}, 2, 25, true, {32, 32}},
    {kIcons, {26, 26}, 2, 25, false, {24, 24}},
    {kIcons, {26, 26}, 3, 25, false, {24, 24}},
    {kIcons, {30, 30}, 3, 25, true, {32, 32}},
    // ...and beyond mode 2 only within the threshold.
    {{16, 64}, {36, 36}, 2, 25, false, {16, 16}},
    {kIcons, {30, 30}, 2, 5, false, {32, 32}},
    {{16, 64}, {36, 36}, 3, 25, false, {36, 36}},
    {{16, 64}, {36, 36}, 4, 25, false, {36, 36}},
    {kIcons, {30, 30}, 3, 5, false, {30, 30}},
    {kIcons, {30, 30}, 3, 7, false, {32, 32}},
};

using FindNearestSizeTest = HiDPICaseTest<SizeCase>;

// FindNearestSize takes the widths and the request as arguments; everything else comes from the
// three statics set here, which the fixture restores.
TEST_P(FindNearestSizeTest, FollowsScaleModeRules)
{
    const SizeCase& c = GetParam();
    HiDPI::sm_bitmapScaleMode = c.mode;
    HiDPI::sm_bitmapScaleThreshold = c.threshold;
    HiDPI::sm_bitmapChooseSmaller = c.chooseSmaller;

    EXPECT_EQ(HiDPI::FindNearestSize(c.requested, ToArray(c.widths)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(HiDPI, FindNearestSizeTest, ::testing::ValuesIn(kSizeCases));

struct StandardSizeCase
{
    wxSize requested;
    int mode;
    bool chooseSmaller;
    wxSize expected;
};

std::ostream& operator<<(std::ostream& out, const StandardSizeCase& c)
{
    return out << c.requested.x << "x" << c.requested.y << ", mode " << c.mode << ", smaller " << c.chooseSmaller;
}

// The standard widths, as the rows reveal, include 16, 48, 64 and 128, with 128 the largest; 100
// lies between 64 (36%) and 128 (28%), so mode 1 takes 128, or 64 when choosing smaller, mode 2
// takes the nearer 128, and mode 3 keeps 100 because both exceed 25.
const StandardSizeCase kStandardSizeCases[] = {
    {{100, 100}, 1, false, {128, 128}}, {{100, 100}, 1, true, {64, 64}},    {{100, 100}, 2, false, {128, 128}},
    {{100, 100}, 3, false, {100, 100}}, {{120, 120}, 3, false, {128, 128}}, {{200, 200}, 1, false, {128, 128}},
    {{12, 12}, 1, true, {16, 16}},      {{48, 60}, 3, false, {48, 48}},     {{40, 40}, 1, false, {48, 48}},
    {{20, 20}, 2, true, {16, 16}},
};

using FindNearestStandardSizeTest = HiDPICaseTest<StandardSizeCase>;

TEST_P(FindNearestStandardSizeTest, ChoosesAmongStandardIconSizes)
{
    const StandardSizeCase& c = GetParam();
    HiDPI::sm_bitmapScaleMode = c.mode;
    // Fixed at 25 for every row, so the table only varies the mode and the choose-smaller setting.
    HiDPI::sm_bitmapScaleThreshold = 25;
    HiDPI::sm_bitmapChooseSmaller = c.chooseSmaller;

    EXPECT_EQ(HiDPI::FindNearestStandardSize(c.requested), c.expected);
}

INSTANTIATE_TEST_SUITE_P(HiDPI, FindNearestStandardSizeTest, ::testing::ValuesIn(kStandardSizeCases));

// Scaled bitmaps

TEST(HiDPIBitmap, ScaledDimensionsAreLogical)
{
    // A plain bitmap has scale 1, so its logical size is its pixel size.
    wxBitmap plain(20, 12);
    EXPECT_EQ(HiDPI::GetScaledBitmapWidth(plain), 20);
    EXPECT_EQ(HiDPI::GetScaledBitmapHeight(plain), 12);

    wxBitmap doubled;
    // CreateWithDIPSize at scale 2 gives a 40x24 pixel bitmap; the helpers must still report the
    // logical 20x12, as wxBitmapGetScaledSize does.
    ASSERT_TRUE(doubled.CreateWithDIPSize(20, 12, 2.0));
    EXPECT_EQ(HiDPI::GetScaledBitmapWidth(doubled), 20);
    EXPECT_EQ(HiDPI::GetScaledBitmapHeight(doubled), 12);
    EXPECT_EQ(wxBitmapGetScaledSize(doubled), wxSize(20, 12));
}

struct BitmapNameCase
{
    const char* name;
    double scale;
    const char* expected;
};

std::ostream& operator<<(std::ostream& out, const BitmapNameCase& c)
{
    return out << c.name << " at scale " << c.scale;
}

// The @2x mark goes before the extension of the file name only: dots in a directory name or
// earlier in the name are left alone, a name with no extension gets the mark at its end, and every
// scale except 1 is marked.
const BitmapNameCase kBitmapNameCases[] = {
    {"open.png", 1.0, "open.png"},
    {"open.png", 0.5, "open@2x.png"}, // any scale but 1 is marked
    {"open.png", 2.0, "open@2x.png"},
    {"zoom.in.png", 2.0, "zoom.in@2x.png"},
    {"open", 2.0, "open@2x"},
    {"/res/icons/open.png", 2.0, "/res/icons/open@2x.png"},
    {"icons.v2/open.png", 2.0, "icons.v2/open@2x.png"},
    {"icons.v2/open", 2.0, "icons.v2/open@2x"},
};

class MakeScaledBitmapNameTest : public ::testing::TestWithParam<BitmapNameCase>
{
};

TEST_P(MakeScaledBitmapNameTest, MarksHighResolutionBitmaps)
{
    const BitmapNameCase& c = GetParam();
    // Builds one bitmap through CreateWithDIPSize and another by setting the factor on a 32x32
    // bitmap, so the name must depend only on the scale factor, not on how it was set or on pixel
    // size.
    wxBitmap made;
    ASSERT_TRUE(made.CreateWithDIPSize(16, 16, c.scale));
    wxBitmap rescaled(32, 32);
    rescaled.SetScaleFactor(c.scale);

    EXPECT_EQ(HiDPI::MakeScaledBitmapName(wxString::FromUTF8(c.name), made), wxString::FromUTF8(c.expected));
    EXPECT_EQ(HiDPI::MakeScaledBitmapName(wxString::FromUTF8(c.name), rescaled), wxString::FromUTF8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(HiDPI, MakeScaledBitmapNameTest, ::testing::ValuesIn(kBitmapNameCases));

struct BenefitCase
{
    double windowScale;
    int retinaBitmapMode;
    bool useScaling;
    double emulation;
    double bitmapScale;
    bool benefits;
};

std::ostream& operator<<(std::ostream& out, const BenefitCase& c)
{
    return out << "window " << c.windowScale << ", retina mode " << c.retinaBitmapMode << ", useScaling "
               << c.useScaling << ", emulation " << c.emulation << ", bitmap scale " << c.bitmapScale;
}

// Rows show a bitmap scale helps only when the display is at least that sharp: 1.95 counts for 2
// but 1.9 does not, mode 2 makes the display 2, mode 1 or scaling off gives no benefit, scales of
// 1 and 1.5 never benefit, and emulation is not counted.
const BenefitCase kBenefitCases[] = {
    // Display scale forced by the retina bitmap mode.
    {1.0, 2, true, 1.0, 2.0, true},
    {1.0, 2, true, 1.0, 3.0, false},
    {1.0, 2, true, 1.0, 1.5, false},
    {1.0, 2, true, 1.0, 1.0, false},
    {3.0, 1, true, 1.0, 2.0, false},
    {3.0, 1, true, 1.0, 3.0, false},
    // Display scale from the window.
    {1.0, 0, true, 1.0, 2.0, false},
    {2.0, 0, true, 1.0, 2.0, true},
    {1.95, 0, true, 1.0, 2.0, true},
    {1.9, 0, true, 1.0, 2.0, false},
    {1.5, 0, true, 1.0, 2.0, false},
    {3.0, 0, true, 1.0, 3.0, true},
    {4.0, 0, true, 1.0, 3.0, true},
    {2.0, 0, true, 1.0, 3.0, false},
    {3.0, 0, true, 1.0, 4.0, false},
    {3.0, 0, true, 1.0, 1.5, false},
    {2.0, 0, false, 1.0, 2.0, false},
    // Emulation is not a real display: it does not call for bigger bitmaps.
    {1.0, 0, true, 2.0, 2.0, false},
};

using BenefitsFromBitmapScalingTest = HiDPICaseTest<BenefitCase>;

TEST_P(BenefitsFromBitmapScalingTest, NeedsDisplayAtLeastAsSharp)
{
    const BenefitCase& c = GetParam();
    HiDPI::sm_retinaBitmapMode = c.retinaBitmapMode;
    HiDPI::sm_useScaling = c.useScaling;
    HiDPI::sm_scaleEmulation = c.emulation;

    // The statics are set before the frame is made; the fixture deletes the frame afterwards.
    EXPECT_EQ(HiDPI::BenefitsFromBitmapScaling(MakeFrame(c.windowScale), c.bitmapScale), c.benefits);
}

INSTANTIATE_TEST_SUITE_P(HiDPI, BenefitsFromBitmapScalingTest, ::testing::ValuesIn(kBenefitCases));

} // namespace
