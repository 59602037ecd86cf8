/*
 * Tests a wxBitmapBundle of wxBitmapBundleItem entries, each naming a resource, a load type and a
 * nominal size, and holding a bitmap once loaded. Items come from the constructors, Add and
 * AddBitmap. Width lookups (FindBitmap, FindNearestBitmaps, FindIndexOfNearestSize) pick an item,
 * and FindOrCreateBitmapIndex and GetBitmap load it through LoadIfNecessary. They may also replace
 * it or append a rescaled bitmap to suit the display scale. Every choice reads the HiDPI statics,
 * which the fixture sets to known values and restores after each test. Test artwork is filled with
 * a colour derived from its width, so a bitmap's centre pixel shows which artwork it was made
 * from.
 */
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "uiutils/bitmapbundle.h"
#include "uiutils/hidpi.h"
#include "support/logcapture.h"
#include "support/testenv.h"

// Prints sizes as WxH in GoogleTest failure messages.
static void PrintTo(const wxSize& size, std::ostream* out)
{
    *out << size.x << "x" << size.y;
}

namespace {

// Declared here, not globally, where they would clash with the toolkit's own
// wxBitmapBundle.
using tavolux::wxBitmapBundle;
using tavolux::wxBitmapBundleItem;

// Each size of the test artwork has its own colour, so a test can tell
// which artwork a bitmap was made from.
wxColour ArtColour(int width)
{
    // For example, width 32 gives red 32, green 223 and blue 90, so each width up to 255 gets its
    // own colour.
    return wxColour(static_cast<unsigned char>(width), static_cast<unsigned char>(255 - width), 90);
}

wxImage MakeImage(int width, int height, const wxColour& colour)
{
    wxImage image(width, height);
    // The whole image is one colour, so any pixel, the centre included, shows it.
    image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
    return image;
}

wxBitmap MakeBitmap(int width, double scale = 1.0)
{
    // The scale factor only marks the bitmap; its pixels stay width by width. So MakeBitmap(64,
    // 2.0) has a logical size of 32.
    return wxBitmap(MakeImage(width, width, ArtColour(width)), -1, scale);
}

// A bitmap whose left half is masked out with a magenta mask colour.
wxBitmap MakeMaskedBitmap(int width, double scale = 1.0)
{
    wxImage image = MakeImage(width, width, ArtColour(width));
    // Only the left width / 2 columns are repainted. The right half keeps ArtColour(width), which
    // MaskTest reads back.
    image.SetRGB(wxRect(0, 0, width / 2, width), 255, 0, 255);
    image.SetMaskColour(255, 0, 255);
    return wxBitmap(image, -1, scale);
}

std::vector<unsigned char> PngBytes(const wxImage& image)
{
    // The save result is checked with EXPECT, so the test goes on and the bytes are copied out
    // even when the save fails.
    EnsureImageHandlers();
    wxMemoryOutputStream out;
    EXPECT_TRUE(image.SaveFile(out, wxBITMAP_TYPE_PNG));
    std::vector<unsigned char> bytes(out.GetSize());
    // The vector owns the encoded bytes; an item given data() points into it and needs it kept
    // alive while loading.
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

wxColour CentreColour(const wxBitmap& bitmap)
{
    const wxImage image = bitmap.ConvertToImage();
    // These are integer halves, so for a 64-pixel image the sample is pixel 32.
    const int x = image.GetWidth() / 2;
    const int y = image.GetHeight() / 2;
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

const wxString kArtId = wxS("tavolux-test-art");

// Answers kArtId only, with square artwork of the requested width (20 when
// none is given), and records what it was asked for.
class TestArtProvider : public wxArtProvider
{
public:
    // Each request for kArtId appends the client and size it was asked with, in call order, so
    // tests can count requests and check their arguments.
    std::vector<wxString> clients;
    std::vector<wxSize> sizes;

protected:
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override
    {
        // Returning wxNullBitmap lets the art provider stack try the next provider for other
        // identifiers.
        if (id != kArtId)
            return wxNullBitmap;
        clients.push_back(client);
        sizes.push_back(size);
        // wxDefaultSize has width -1, so a request without a size gets 20-pixel artwork.
        return MakeBitmap(size.x > 0 ? size.x : 20);
    }
};

// The bundle follows the HiDPI statics; each test starts from a display of
// scale 1 and the default size rules, and every static is put back.
class BitmapBundleTest : public ::testing::Test
{
protected:
    // Every static is saved before any is changed, so the destructor can restore all of them
    // whatever a test set.
    BitmapBundleTest()
        : m_useScaling(HiDPI::sm_useScaling),
          m_retinaBitmapMode(HiDPI::sm_retinaBitmapMode),
          m_scaleEmulation(HiDPI::sm_scaleEmulation),
          m_bitmapScaleMode(HiDPI::sm_bitmapScaleMode),
          m_bitmapScaleThreshold(HiDPI::sm_bitmapScaleThreshold),
          m_bitmapChooseSmaller(HiDPI::sm_bitmapChooseSmaller),
          m_hiDPIModeWindows(HiDPI::sm_hiDPIModeWindows),
          m_hqArtwork(HiDPI::sm_hqArtwork)
    {
        // Scaling is on with display scale 1 and no emulated scale, and scale mode 1 uses a 25
        // percent threshold with no preference for the smaller candidate. Tests change single
        // values from here.
        HiDPI::sm_useScaling = true;
        HiDPI::sm_retinaBitmapMode = 1;
        HiDPI::sm_scaleEmulation = 1.0;
        HiDPI::sm_bitmapScaleMode = 1;
        HiDPI::sm_bitmapScaleThreshold = 25;
        HiDPI::sm_bitmapChooseSmaller = false;
    }

    ~BitmapBundleTest() override
    {
        HiDPI::sm_useScaling = m_useScaling;
        HiDPI::sm_retinaBitmapMode = m_retinaBitmapMode;
        HiDPI::sm_scaleEmulation = m_scaleEmulation;
        HiDPI::sm_bitmapScaleMode = m_bitmapScaleMode;
        HiDPI::sm_bitmapScaleThreshold = m_bitmapScaleThreshold;
        HiDPI::sm_bitmapChooseSmaller = m_bitmapChooseSmaller;
        HiDPI::sm_hiDPIModeWindows = m_hiDPIModeWindows;
        HiDPI::sm_hqArtwork = m_hqArtwork;
        // wxArtProvider::Delete takes the provider off the stack and destroys it, so later tests
        // do not see it.
        if (m_artProvider)
            wxArtProvider::Delete(m_artProvider);
    }

    // Tests set the display scale only through sm_retinaBitmapMode; the DoubleDisplay tests use 2.
    static void SetDisplayScale(int scale) { HiDPI::sm_retinaBitmapMode = scale; }

    TestArtProvider& ArtProvider()
    {
        // The provider is made and pushed only on the first call, so tests that never ask for it
        // run with the toolkit's providers alone.
        if (!m_artProvider)
        {
            m_artProvider = new TestArtProvider;
            wxArtProvider::Push(m_artProvider);
        }
        return *m_artProvider;
    }

    // A bundle of ready bitmaps, one per width, in the given order.
    static wxBitmapBundle BundleOf(const std::vector<int>& widths)
    {
        // Each bitmap becomes a type 1 item whose nominal size is the bitmap's logical size.
        wxBitmapBundle bundle;
        for (int width : widths)
            bundle.AddBitmap(MakeBitmap(width));
        return bundle;
    }

private:
    const bool m_useScaling;
    const int m_retinaBitmapMode;
    const double m_scaleEmulation;
    const int m_bitmapScaleMode;
    const int m_bitmapScaleThreshold;
    const bool m_bitmapChooseSmaller;
    const bool m_hiDPIModeWindows;
    const bool m_hqArtwork;
    // This stays null until ArtProvider is first called; once pushed, it is removed and destroyed
    // by the destructor.
    TestArtProvider* m_artProvider = nullptr;
};

// Construction

struct ExpectedItem
{
    // The expected resource name, load type and nominal size of one bundle item, in bundle order.
    const char* resourceName;
    int type;
    wxSize size;
};

// A labelled way of building a bundle, with the name and items it must end with. The make function
// runs inside the test, so each row builds a new bundle.
struct ConstructionCase
{
    const char* label;
    std::function<wxBitmapBundle()> make;
    const char* name;
    std::vector<ExpectedItem> items;
};

std::ostream& operator<<(std::ostream& out, const ConstructionCase& c)
{
    return out << c.label;
}

// Add is checked on a bundle that already holds one item, which must stay
// first.
wxBitmapBundle Existing()
{
    // Resource "kept", type 3, with one width of 8.
    return wxBitmapBundle(wxS("old"), wxS("kept"), 3, 8);
}

const ExpectedItem kKept = {"kept", 3, wxSize(8, 8)};

// Integer widths of zero or below are skipped: the first row passes 16, 0, 32, -4, 48 and 64 and
// keeps four items. Size arguments skip wxDefaultSize but keep wxSize(7, 0). Without a resource
// argument, the bundle name becomes each item's resource name. Add renames the bundle to its first
// argument and appends after the existing items.
const ConstructionCase kConstructionCases[] = {
    {"ints",
     [] { return wxBitmapBundle(wxS("open"), 2, 16, 0, 32, -4, 48, 64); },
     "open",
     {{"open", 2, wxSize(16, 16)},
      {"open", 2, wxSize(32, 32)},
      {"open", 2, wxSize(48, 48)},
      {"open", 2, wxSize(64, 64)}}},
    {"ints, all six",
     [] { return wxBitmapBundle(wxS("a"), 5, 1, 2, 3, 4, 5, 6); },
     "a",
     {{"a", 5, wxSize(1, 1)},
      {"a", 5, wxSize(2, 2)},
      {"a", 5, wxSize(3, 3)},
      {"a", 5, wxSize(4, 4)},
      {"a", 5, wxSize(5, 5)},
      {"a", 5, wxSize(6, 6)}}},
    {"ints, none", [] { return wxBitmapBundle(wxS("empty"), 2); }, "empty", {}},
    {"resource and ints",
     [] { return wxBitmapBundle(wxS("save"), wxS("res"), 5, 0, 24); },
     "save",
     {{"res", 5, wxSize(24, 24)}}},
    {"sizes",
     [] { return wxBitmapBundle(wxS("tall"), 2, wxSize(16, 20), wxDefaultSize, wxSize(32, 32)); },
     "tall",
     {{"tall", 2, wxSize(16, 20)}, {"tall", 2, wxSize(32, 32)}}},
    {"resource and sizes",
     [] {
         return wxBitmapBundle(wxS("b"), wxS("r"), 4, wxSize(8, 9), wxSize(1, 2), wxSize(3, 4), wxSize(5, 6),
                               wxDefaultSize, wxSize(7, 0));
     },
     "b",
     {{"r", 4, wxSize(8, 9)},
      {"r", 4, wxSize(1, 2)},
      {"r", 4, wxSize(3, 4)},
      {"r", 4, wxSize(5, 6)},
      {"r", 4, wxSize(7, 0)}}},
    {"Add ints",
     [] {
         wxBitmapBundle bundle = Existing();
         bundle.Add(wxS("new"), 2, 48, 16);
         return bundle;
     },
     "new",
     {kKept, {"new", 2, wxSize(48, 48)}, {"new", 2, wxSize(16, 16)}}},
    {"Add resource and ints",
     [] {
         wxBitmapBundle bundle = Existing();
         bundle.Add(wxS("new"), wxS("res"), 5, 0, 0, 0, 0, 0, 12);
         return bundle;
     },
     "new",
     {kKept, {"res", 5, wxSize(12, 12)}}},
    {"Add sizes",
     [] {
         wxBitmapBundle bundle = Existing();
         bundle.Add(wxS("new"), 2, wxSize(10, 11));
         return bundle;
     },
     "new",
     {kKept, {"new", 2, wxSize(10, 11)}}},
    {"Add resource and sizes",
     [] {
         wxBitmapBundle bundle = Existing();
         bundle.Add(wxS("new"), wxS("res"), 1, wxDefaultSize, wxDefaultSize, wxDefaultSize, wxDefaultSize,
                    wxDefaultSize, wxSize(30, 30));
         return bundle;
     },
     "new",
     {kKept, {"res", 1, wxSize(30, 30)}}},
};

// The fixture comes first, so each parameterised row also starts from the default HiDPI statics.
class ConstructionTest : public BitmapBundleTest, public ::testing::WithParamInterface<ConstructionCase>
{
};

TEST_P(ConstructionTest, AppendsOneUnloadedItemPerGivenSize)
{
    const ConstructionCase& c = GetParam();
    const wxBitmapBundle bundle = c.make();

    EXPECT_EQ(bundle.GetName(), wxString(c.name));
    ASSERT_EQ(bundle.GetCount(), static_cast<int>(c.items.size()));
    for (size_t i = 0; i < c.items.size(); ++i)
    {
        SCOPED_TRACE(i);
        const wxBitmapBundleItem& item = bundle.GetItems()[i];
        EXPECT_EQ(item.m_resourceName, wxString(c.items[i].resourceName));
        EXPECT_EQ(item.m_type, c.items[i].type);
        EXPECT_EQ(item.m_size, c.items[i].size);
        // Building only records items; no bitmap is loaded until one is asked for.
        EXPECT_FALSE(item.m_bitmap.IsOk());
    }
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, ConstructionTest, ::testing::ValuesIn(kConstructionCases));

TEST_F(BitmapBundleTest, ItemFromBitmapTakesItsLogicalSize)
{
    const wxBitmapBundleItem plain(MakeBitmap(24));
    EXPECT_EQ(plain.m_type, 1);
    EXPECT_EQ(plain.m_size, wxSize(24, 24));
    EXPECT_TRUE(plain.m_bitmap.IsOk());

    // 64 by 40 pixels at scale 2 gives a logical size of 32 by 20.
    const wxBitmapBundleItem doubled(wxBitmap(MakeImage(64, 40, *wxRED), -1, 2.0));
    EXPECT_EQ(doubled.m_size, wxSize(32, 20));

    // An invalid bitmap still makes a type 1 item, with the size wxDefaultSize, whose width is -1.
    const wxBitmapBundleItem invalid{wxBitmap()};
    EXPECT_EQ(invalid.m_type, 1);
    EXPECT_EQ(invalid.m_size, wxDefaultSize);

    const wxBitmapBundleItem named(wxS("res"), 5, wxSize(7, 9));
    EXPECT_EQ(named.m_resourceName, wxS("res"));
    EXPECT_EQ(named.m_type, 5);
    EXPECT_EQ(named.m_size, wxSize(7, 9));
    // A resource item starts with no PNG data attached.
    EXPECT_EQ(named.m_data, nullptr);
    EXPECT_EQ(named.m_dataLength, 0);
}

TEST_F(BitmapBundleTest, AddBitmapAppendsCopies)
{
    wxBitmapBundle bundle;
    wxBitmapBundleItem item(wxS("res"), 2, wxSize(16, 16));
    bundle.AddBitmap(item);
    // Changing the local item after AddBitmap must not change the bundle's first item, whose size
    // the checks below expect to stay 16.
    item.m_size = wxSize(99, 99);
    bundle.AddBitmap(MakeBitmap(32));

    ASSERT_EQ(bundle.GetCount(), 2);
    EXPECT_EQ(bundle.GetItems()[0].m_size, wxSize(16, 16));
    EXPECT_EQ(bundle.GetItems()[0].m_type, 2);
    EXPECT_EQ(bundle.GetItems()[1].m_type, 1);
    EXPECT_EQ(bundle.GetItems()[1].m_size, wxSize(32, 32));
    // GetBitmap here takes an index, not a size.
    EXPECT_EQ(bundle.GetBitmap(1).GetWidth(), 32);
}

// Searching by width

TEST_F(BitmapBundleTest, FindBitmapComparesWidthsOnly)
{
    // The sizes are 32x32, 16x20 and 16x16. A 16-wide request finds index 1 first, whatever the
    // height on either side, and no item is 20 wide.
    wxBitmapBundle bundle(wxS("b"), 1, wxSize(32, 32), wxSize(16, 20), wxSize(16, 16));

    EXPECT_EQ(bundle.FindBitmap(wxSize(16, 16)), 1);
    EXPECT_EQ(bundle.FindBitmap(wxSize(16, 99)), 1);
    EXPECT_EQ(bundle.FindBitmap(wxSize(32, 1)), 0);
    EXPECT_EQ(bundle.FindBitmap(wxSize(20, 16)), -1);
    EXPECT_EQ(wxBitmapBundle().FindBitmap(wxSize(16, 16)), -1);
}

TEST_F(BitmapBundleTest, FindLargestBitmapTakesTheFirstOfGreatestWidth)
{
    const wxBitmapBundle bundle(wxS("b"), 1, wxSize(16, 16), wxSize(48, 10), wxSize(32, 32), wxSize(48, 60));
    // Indices 1 and 3 are both 48 wide, and the earlier one wins.
    EXPECT_EQ(bundle.FindLargestBitmap(), 1);
    EXPECT_EQ(BundleOf({8}).FindLargestBitmap(), 0);
    EXPECT_EQ(wxBitmapBundle().FindLargestBitmap(), -1);
}

struct NearestBitmapsCase
{
    std::vector<int> widths; // -1: an unsized item
    int requested;
    bool found;
    // The expected outputs. An index of -1 means no item on that side, and then its percent is 0.
    int lowerIndex, lowerPercent, higherIndex, higherPercent;
};

std::ostream& operator<<(std::ostream& out, const NearestBitmapsCase& c)
{
    out << "widths {";
    for (size_t i = 0; i < c.widths.size(); ++i)
        out << (i ? "," : "") << c.widths[i];
    return out << "} request " << c.requested;
}

// Percentages are distances relative to the request. For widths {32, 16} and a request of 20, 16
// is (20 - 16) / 20 = 20 percent below and 32 is (32 - 20) / 20 = 60 percent above. For a request
// of 16, 64 is 300 percent above. Among equal widths the first index wins. An exact match fills
// both sides with percent 0, and a request of 0 or an empty bundle finds nothing.
const NearestBitmapsCase kNearestBitmapsCases[] = {
    {{32, 16}, 20, true, 1, 20, 0, 60},
    {{16, 24, 16, 24}, 20, true, 0, 20, 1, 20},
    {{48, 16, 32, 32}, 32, true, 2, 0, 2, 0},
    {{16, 24, 32, 48, 64}, 100, true, 4, 36, -1, 0},
    {{64, 128}, 16, true, -1, 0, 0, 300},
    {{16}, 0, false, -1, 0, -1, 0},
    {{}, 16, false, -1, 0, -1, 0},
    // An unsized item has width -1, which must not be taken for "none".
    {{-1, 32}, 20, true, -1, 0, 1, 60},
    {{-1}, 20, false, -1, 0, -1, 0},
};

class NearestBitmapsTest : public BitmapBundleTest, public ::testing::WithParamInterface<NearestBitmapsCase>
{
};

// A width of -1 becomes an item made from an invalid bitmap, whose width is -1. Other widths
// become type 3 items named "r" that are never loaded here.
wxBitmapBundle BundleOfWidths(const std::vector<int>& widths)
{
    wxBitmapBundle bundle;
    for (int width : widths)
        bundle.AddBitmap(width < 0 ? wxBitmapBundleItem(wxBitmap())
                                   : wxBitmapBundleItem(wxS("r"), 3, wxSize(width, width)));
    return bundle;
}

TEST_P(NearestBitmapsTest, AnswersItemIndices)
{
    const NearestBitmapsCase& c = GetParam();
    const wxBitmapBundle bundle = BundleOfWidths(c.widths);

    // The outputs start at 99, so each row proves that every output is written, including the -1
    // and 0 of a missing side.
    int lowerIndex = 99, lowerPercent = 99, higherIndex = 99, higherPercent = 99;
    EXPECT_EQ(bundle.FindNearestBitmaps(c.requested, lowerIndex, lowerPercent, higherIndex, higherPercent), c.found);
    EXPECT_EQ(lowerIndex, c.lowerIndex);
    EXPECT_EQ(lowerPercent, c.lowerPercent);
    EXPECT_EQ(higherIndex, c.higherIndex);
    EXPECT_EQ(higherPercent, c.higherPercent);
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, NearestBitmapsTest, ::testing::ValuesIn(kNearestBitmapsCases));

struct NearestSizeCase
{
    std::vector<int> widths;
    wxSize requested;
    // The value given to HiDPI::sm_bitmapScaleMode for this row.
    int mode;
    bool chooseSmaller;
    int expected;
};

std::ostream& operator<<(std::ostream& out, const NearestSizeCase& c)
{
    out << "widths {";
    for (size_t i = 0; i < c.widths.size(); ++i)
        out << (i ? "," : "") << c.widths[i];
    return out << "} request " << c.requested.x << "x" << c.requested.y << " mode " << c.mode
               << (c.chooseSmaller ? " smaller" : "");
}

// With the threshold at 25 percent, mode 0 takes no neighbour. Mode 1 takes the higher neighbour
// unless chooseSmaller is set, and takes a lone lower one. Mode 2 takes the nearer of two
// neighbours even 40 percent away, but not a lone lower one 36 percent away. Mode 3 takes the
// nearer only within the threshold and breaks a tie toward the smaller when chooseSmaller is set.
// An exact width match wins in the modes shown, and only the width of the request counts.
const NearestSizeCase kNearestSizeCases[] = {
    // 16 is 20 percent below, 32 is 60 percent above.
    {{16, 32}, wxSize(20, 20), 1, false, 1},
    {{16, 32}, wxSize(20, 20), 1, true, 0},
    {{16, 32}, wxSize(20, 20), 2, false, 0},
    {{16, 32}, wxSize(20, 20), 3, false, 0},
    {{16, 32}, wxSize(20, 20), 0, false, -1},
    // Both 20 percent away.
    {{24, 16}, wxSize(20, 20), 1, false, 0},
    {{24, 16}, wxSize(20, 20), 3, true, 1},
    // Only 64, 36 percent below: mode 1 takes it, mode 3 keeps the request.
    {{16, 24, 32, 48, 64}, wxSize(100, 100), 1, false, 4},
    {{16, 24, 32, 48, 64}, wxSize(100, 100), 2, false, -1},
    {{16, 24, 32, 48, 64}, wxSize(100, 100), 3, false, -1},
    // Nearer one 40 percent away: taken in mode 2 only.
    {{6, 18}, wxSize(10, 10), 2, false, 0},
    {{6, 18}, wxSize(10, 10), 3, false, -1},
    // An exact match, with the request square or not.
    {{48, 24}, wxSize(24, 24), 3, false, 1},
    {{48, 24, 24}, wxSize(24, 30), 1, true, 1},
    {{}, wxSize(24, 24), 1, false, -1},
    {{-1, 32}, wxSize(20, 20), 1, true, 1},
};

class NearestSizeTest : public BitmapBundleTest, public ::testing::WithParamInterface<NearestSizeCase>
{
};

TEST_P(NearestSizeTest, FollowsTheScaleModeRules)
{
    const NearestSizeCase& c = GetParam();
    // Set after the fixture's defaults, so only these two statics differ from them.
    HiDPI::sm_bitmapScaleMode = c.mode;
    HiDPI::sm_bitmapChooseSmaller = c.chooseSmaller;

    EXPECT_EQ(BundleOfWidths(c.widths).FindIndexOfNearestSize(c.requested), c.expected);
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, NearestSizeTest, ::testing::ValuesIn(kNearestSizeCases));

// Choosing and creating bitmaps

TEST_F(BitmapBundleTest, DoubleDisplayUsesTheDoubleArtworkInPlaceOfTheRequestedItem)
{
    // At display scale 2 with items 16 and 32, the 16 item's bitmap is replaced by the 32 artwork
    // marked scale 2, while its nominal size stays 16.
    SetDisplayScale(2);
    wxBitmapBundle bundle = BundleOf({16, 32});

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    ASSERT_EQ(bundle.GetCount(), 2);
    const wxBitmap replaced = bundle.GetItems()[0].m_bitmap;
    EXPECT_EQ(replaced.GetWidth(), 32);
    EXPECT_EQ(replaced.GetHeight(), 32);
    EXPECT_EQ(replaced.GetScaleFactor(), 2.0);
    EXPECT_EQ(CentreColour(replaced), ArtColour(32));
    EXPECT_EQ(bundle.GetItems()[0].m_size, wxSize(16, 16));
    // The 32 item itself is untouched.
    EXPECT_EQ(bundle.GetItems()[1].m_bitmap.GetScaleFactor(), 1.0);

    // Already of scale 2, the item is now used as it is.
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    // IsSameAs shows the second request did no new conversion.
    EXPECT_TRUE(bundle.GetItems()[0].m_bitmap.IsSameAs(replaced));

    const wxBitmap answer = bundle.GetBitmap(wxSize(16, 16));
    EXPECT_EQ(answer.GetWidth(), 32);
    EXPECT_EQ(answer.GetScaleFactor(), 2.0);
    // GetBitmap by size goes through the same choice and appends nothing.
    EXPECT_EQ(bundle.GetCount(), 2);
}

TEST_F(BitmapBundleTest, DoubleDisplayAppendsDoubleArtworkWhenTheSizeIsMissing)
{
    SetDisplayScale(2);
    // Only a 32 item exists, so an item of nominal size 16 holding the 32 artwork at scale 2 is
    // appended. The second request finds it instead of appending again.
    wxBitmapBundle bundle = BundleOf({32});

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 1);
    ASSERT_EQ(bundle.GetCount(), 2);
    const wxBitmapBundleItem& added = bundle.GetItems()[1];
    EXPECT_EQ(added.m_type, 1);
    EXPECT_EQ(added.m_size, wxSize(16, 16));
    EXPECT_EQ(added.m_bitmap.GetWidth(), 32);
    EXPECT_EQ(added.m_bitmap.GetScaleFactor(), 2.0);
    EXPECT_EQ(CentreColour(added.m_bitmap), ArtColour(32));

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 1);
    EXPECT_EQ(bundle.GetCount(), 2);
}

TEST_F(BitmapBundleTest, DoubleArtworkThatIsItselfScaledIsRescaledToTwiceTheRequest)
{
    SetDisplayScale(2);
    wxBitmapBundle bundle;
    bundle.AddBitmap(MakeBitmap(16));
    // 64 pixels marked scale 2: a 32 item whose pixels are not 32 wide.
    bundle.AddBitmap(MakeBitmap(64, 2.0));
    // The nominal size is logical, 64 / 2 = 32, so this item serves as the double of 16.
    ASSERT_EQ(bundle.GetItems()[1].m_size, wxSize(32, 32));

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    const wxBitmap& replaced = bundle.GetItems()[0].m_bitmap;
    // Its 64 pixels are resampled to 32, twice the request, and marked scale 2. The centre colour
    // shows the 64 artwork was used.
    EXPECT_EQ(replaced.GetWidth(), 32);
    EXPECT_EQ(replaced.GetHeight(), 32);
    EXPECT_EQ(replaced.GetScaleFactor(), 2.0);
    EXPECT_EQ(CentreColour(replaced), ArtColour(64));
}

TEST_F(BitmapBundleTest, DoubleDisplayKeepsAnItemAlreadyOfHighResolution)
{
    SetDisplayScale(2);
    wxBitmapBundle bundle;
    // 32 pixels at scale 2 is already a 16 logical item at the display's resolution, so the very
    // same bitmap stays in place.
    const wxBitmap own = MakeBitmap(32, 2.0);
    bundle.AddBitmap(own);
    bundle.AddBitmap(MakeBitmap(32));

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    EXPECT_TRUE(bundle.GetItems()[0].m_bitmap.IsSameAs(own));
}

TEST_F(BitmapBundleTest, DoubleDisplayFallsBackWhenTheDoubleArtworkDoesNotLoad)
{
    SetDisplayScale(2);
    wxBitmapBundle bundle;
    bundle.AddBitmap(MakeBitmap(16));
    // The 32 item is a type 3 resource that does not load here, so no double bitmap can be made
    // from it.
    bundle.AddBitmap(wxBitmapBundleItem(wxS("none"), 3, wxSize(32, 32)));

    // The request still resolves to the 16 item, which stays at scale 1 and 16 pixels, and nothing
    // is appended.
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    EXPECT_EQ(bundle.GetItems()[0].m_bitmap.GetScaleFactor(), 1.0);
    EXPECT_EQ(bundle.GetItems()[0].m_bitmap.GetWidth(), 16);
    EXPECT_EQ(bundle.GetCount(), 2);
}

TEST_F(BitmapBundleTest, SingleDisplayUsesTheRequestedItemOrTheNearest)
{
    // At display scale 1, the fixture default, exact widths return their own items unchanged.
    wxBitmapBundle bundle = BundleOf({16, 32});

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    EXPECT_EQ(bundle.GetItems()[0].m_bitmap.GetScaleFactor(), 1.0);
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(32, 32)), 1);

    // 16 is 20 percent below, 32 is 60 percent above: mode 1 takes the higher.
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(20, 20)), 1);
    EXPECT_EQ(bundle.GetBitmap(wxSize(20, 20)).GetWidth(), 32);
    // Changing the static between calls changes the next choice, with no cached answer in the way.
    HiDPI::sm_bitmapChooseSmaller = true;
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(20, 20)), 0);
    EXPECT_EQ(bundle.GetCount(), 2);
}

TEST_F(BitmapBundleTest, ItemOfTheRequestedSizeIsLoaded)
{
    // Pushes the test provider so that kArtId resolves for these type 2 items.
    ArtProvider();
    wxBitmapBundle bundle(wxS("art"), kArtId, 2, 16, 32);

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(32, 32)), 1);
    EXPECT_TRUE(bundle.GetItems()[1].m_bitmap.IsOk());
    // Item 0 stays unloaded, since only the chosen index is loaded.
    EXPECT_FALSE(bundle.GetItems()[0].m_bitmap.IsOk());
}

struct RescaleCase
{
    int displayScale;
    wxSize artwork;
    wxSize requested;
    // The expected pixel size of the appended bitmap.
    wxSize pixels;
};

std::ostream& operator<<(std::ostream& out, const RescaleCase& c)
{
    return out << "scale " << c.displayScale << " artwork " << c.artwork.x << "x" << c.artwork.y << " request "
               << c.requested.x << "x" << c.requested.y;
}

// Every request is more than 25 percent from both artwork widths, so mode 3 rescales. The pixel
// width is the request times the display scale, and the height keeps the artwork's aspect. For
// example, 64x30 artwork at scale 2 with a request of 9 gives 18 pixels wide and 18 * 30 / 64 =
// 8.4, rounded to 8.
const RescaleCase kRescaleCases[] = {
    {1, wxSize(64, 64), wxSize(300, 300), wxSize(300, 300)},
    {2, wxSize(64, 64), wxSize(300, 300), wxSize(600, 600)},
    // The height follows the artwork's proportions, not the request:
    // 300 / 64 * 40 = 187.5 rounds up, 100 / 64 * 48 = 75 exactly.
    {1, wxSize(64, 40), wxSize(300, 10), wxSize(300, 188)},
    {1, wxSize(64, 48), wxSize(100, 100), wxSize(100, 75)},
    {2, wxSize(64, 30), wxSize(9, 9), wxSize(18, 8)},
    {1, wxSize(64, 64), wxSize(16, 16), wxSize(16, 16)},
};

class RescaleTest : public BitmapBundleTest, public ::testing::WithParamInterface<RescaleCase>
{
};

TEST_P(RescaleTest, AppendsRescaledLargestArtwork)
{
    const RescaleCase& c = GetParam();
    SetDisplayScale(c.displayScale);
    // Mode 3 keeps requests more than 25 percent from every width.
    HiDPI::sm_bitmapScaleMode = 3;
    wxBitmapBundle bundle;
    // The first item is the largest artwork, in ArtColour(64). The second, half its size in blue,
    // must not be the one rescaled, and the centre colour checks this.
    bundle.AddBitmap(wxBitmap(MakeImage(c.artwork.x, c.artwork.y, ArtColour(64)), -1, 1.0));
    bundle.AddBitmap(wxBitmap(MakeImage(c.artwork.x / 2, c.artwork.y / 2, *wxBLUE)));

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(c.requested), 2);
    ASSERT_EQ(bundle.GetCount(), 3);
    const wxBitmapBundleItem& added = bundle.GetItems()[2];
    EXPECT_EQ(added.m_bitmap.GetSize(), c.pixels);
    EXPECT_EQ(added.m_bitmap.GetScaleFactor(), static_cast<double>(c.displayScale));
    // Only the width of the nominal size is checked, because the height follows the artwork.
    EXPECT_EQ(added.m_size.x, c.requested.x);
    EXPECT_EQ(CentreColour(added.m_bitmap), ArtColour(64));
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, RescaleTest, ::testing::ValuesIn(kRescaleCases));

TEST_F(BitmapBundleTest, RescaledEntryIsFoundByItsWidthAfterwards)
{
    // With mode 3 and a lone 64 item, a 300 request is appended once at index 1 and then found
    // again by its width.
    HiDPI::sm_bitmapScaleMode = 3;
    wxBitmapBundle bundle = BundleOf({64});

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(300, 300)), 1);
    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(300, 300)), 1);
    EXPECT_EQ(bundle.GetCount(), 2);
    EXPECT_EQ(bundle.GetBitmap(wxSize(300, 300)).GetWidth(), 300);
}

struct MaskCase
{
    const char* label;
    int displayScale;
    int mode;
    double artworkScale; // of the 64-pixel masked artwork
    wxSize requested;
    // The expected width of the resulting bitmap, in pixels.
    int expectedPixels;
};

std::ostream& operator<<(std::ostream& out, const MaskCase& c)
{
    return out << c.label;
}

// In the first row, display scale 1 and mode 0 make a 128 request rescale the 64 artwork. In the
// second, display scale 2 makes a 16 request resample the 64 pixels marked scale 2 (logical 32) to
// 32 pixels.
const MaskCase kMaskCases[] = {
    {"rescaled from the largest", 1, 0, 1.0, wxSize(128, 128), 128},
    {"doubled from scaled artwork", 2, 1, 2.0, wxSize(16, 16), 32},
};

class MaskTest : public BitmapBundleTest, public ::testing::WithParamInterface<MaskCase>
{
};

TEST_P(MaskTest, RescalingTurnsTheMaskIntoAlpha)
{
    const MaskCase& c = GetParam();
    SetDisplayScale(c.displayScale);
    HiDPI::sm_bitmapScaleMode = c.mode;
    wxBitmapBundle bundle;
    bundle.AddBitmap(MakeMaskedBitmap(64, c.artworkScale));
    // The source must carry a mask, so the alpha checked below comes from rescaling it.
    ASSERT_TRUE(bundle.GetItems()[0].m_bitmap.ConvertToImage().HasMask());

    const wxBitmap bitmap = bundle.GetBitmap(c.requested);
    ASSERT_EQ(bitmap.GetWidth(), c.expectedPixels);
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_FALSE(image.HasMask());
    // Samples the middle row two columns in from the left edge, in the masked half, and three in
    // from the right edge, in the opaque half.
    const int y = image.GetHeight() / 2;
    // Resampling may round the edge values by a step or two.
    EXPECT_LE(image.GetAlpha(2, y), 2);
    EXPECT_GE(image.GetAlpha(image.GetWidth() - 3, y), 253);
    // The opaque half keeps the artwork colour, whose red channel is 64.
    EXPECT_EQ(image.GetRed(image.GetWidth() - 3, y), ArtColour(64).Red());
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, MaskTest, ::testing::ValuesIn(kMaskCases));

TEST_F(BitmapBundleTest, EmptyBundleGivesNothing)
{
    // Even at display scale 2, an empty bundle has nothing to double or rescale.
    SetDisplayScale(2);
    wxBitmapBundle bundle;

    EXPECT_EQ(bundle.FindOrCreateBitmapIndex(wxSize(16, 16)), -1);
    EXPECT_FALSE(bundle.GetBitmap(wxSize(16, 16)).IsOk());
    EXPECT_FALSE(bundle.GetIcon(wxSize(16, 16)).IsOk());
    // With no items, GetFirstBitmap returns a null pointer rather than an invalid bitmap.
    EXPECT_EQ(bundle.GetFirstBitmap(), nullptr);
    EXPECT_EQ(bundle.GetCount(), 0);
}

TEST_F(BitmapBundleTest, UnloadableBundleGivesInvalidBitmapsAndIcons)
{
    // Type 3 items do not load here, so no request yields a bitmap. Failed requests append
    // nothing, so the count stays 2.
    HiDPI::sm_bitmapScaleMode = 0;
    wxBitmapBundle bundle(wxS("none"), 3, 16, 32);

    EXPECT_FALSE(bundle.GetBitmap(wxSize(16, 16)).IsOk());
    EXPECT_FALSE(bundle.GetBitmap(wxSize(300, 300)).IsOk());
    EXPECT_FALSE(bundle.GetIcon(wxSize(300, 300)).IsOk());
    EXPECT_EQ(bundle.GetCount(), 2);
}

TEST_F(BitmapBundleTest, GetIconConvertsTheChosenBitmap)
{
    wxBitmapBundle bundle = BundleOf({16, 32});

    // Under the default mode 1, a 20 request picks the 32 item, so the icon is 32 pixels square.
    const wxIcon icon = bundle.GetIcon(wxSize(20, 20));
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
}

// Loading

TEST_F(BitmapBundleTest, ArtProviderItemsAskForOtherClientArtOfTheirSize)
{
    // A type 2 item asks the art provider stack for its resource name at its own nominal size.
    TestArtProvider& provider = ArtProvider();
    wxBitmapBundleItem item(kArtId, 2, wxSize(24, 24));

    EXPECT_TRUE(wxBitmapBundle::LoadIfNecessary(item));
    ASSERT_EQ(provider.clients.size(), 1u);
    EXPECT_EQ(provider.clients[0], wxString(wxS("wxART_OTHER_C")));
    EXPECT_EQ(provider.sizes[0], wxSize(24, 24));
    EXPECT_EQ(item.m_bitmap.GetWidth(), 24);
    EXPECT_EQ(CentreColour(item.m_bitmap), ArtColour(24));

    // A loaded item is not asked for again.
    EXPECT_TRUE(wxBitmapBundle::LoadIfNecessary(item));
    EXPECT_EQ(provider.clients.size(), 1u);
}

TEST_F(BitmapBundleTest, ArtProviderItemTakesTheSizeOfTheArtwork)
{
    ArtProvider();
    // With wxDefaultSize the provider gets width -1 and answers 20-pixel artwork. The item then
    // takes 20 by 20 as its size.
    wxBitmapBundleItem item(kArtId, 2, wxDefaultSize);

    ASSERT_TRUE(wxBitmapBundle::LoadIfNecessary(item));
    EXPECT_EQ(item.m_size, item.m_bitmap.GetSize());
    EXPECT_NE(item.m_size, wxDefaultSize);
}

TEST_F(BitmapBundleTest, UnknownArtIsNotLoaded)
{
    ArtProvider();
    wxBitmapBundleItem item(wxS("tavolux-no-such-art"), 2, wxSize(16, 16));

    EXPECT_FALSE(wxBitmapBundle::LoadIfNecessary(item));
    EXPECT_FALSE(item.m_bitmap.IsOk());
    // A failed load leaves the nominal size as it was.
    EXPECT_EQ(item.m_size, wxSize(16, 16));
}

TEST_F(BitmapBundleTest, StockArtLoadsThroughTheBundle)
{
    // The toolkit's own provider answers standard identifiers.
    wxBitmapBundle bundle(wxS("open"), wxART_FILE_OPEN, 2, 16);
    const wxBitmap bitmap = bundle.GetBitmap(wxSize(16, 16));
    // Stock art depends on the platform's icon theme, so a missing bitmap skips the test rather
    // than failing it.
    if (!bitmap.IsOk())
        GTEST_SKIP() << "no icon theme for the stock art";
    EXPECT_EQ(bundle.GetItems()[0].m_size, wxSize(16, 16));
    // The logical width is checked, so the check holds whatever scale factor the stock bitmap
    // carries.
    EXPECT_EQ(bitmap.GetLogicalWidth(), 16.0);
}

TEST_F(BitmapBundleTest, PngDataItemsDecodeOnFirstUse)
{
    const std::vector<unsigned char> png = PngBytes(MakeImage(24, 12, ArtColour(24)));
    wxBitmapBundleItem item(wxS("png"), 5, wxSize(24, 24));
    // m_data points into png, which lives to the end of the test and so outlives the decode on
    // first use.
    item.m_data = png.data();
    item.m_dataLength = static_cast<int>(png.size());

    wxBitmapBundle bundle;
    bundle.AddBitmap(item);
    const wxBitmap* first = bundle.GetFirstBitmap();
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(first->IsOk());
    // The pixel size comes from the decoded image, not from the nominal size.
    EXPECT_EQ(first->GetSize(), wxSize(24, 12));
    EXPECT_EQ(first->GetScaleFactor(), 1.0);
    EXPECT_EQ(CentreColour(*first), ArtColour(24));
    // The nominal size stays as given.
    EXPECT_EQ(bundle.GetItems()[0].m_size, wxSize(24, 24));
}

struct LoadCase
{
    const char* label;
    int type;
    bool withBitmap;
    // What m_data points at: nothing, a valid PNG, bytes that do not decode, or a valid PNG given
    // a length of 0.
    enum Data
    {
        None,
        Png,
        Garbage,
        PngWithoutLength
    } data;
    bool loads;
};

std::ostream& operator<<(std::ostream& out, const LoadCase& c)
{
    return out << c.label;
}

// A bitmap already present counts as loaded whatever the type. Only type 5 decodes m_data, and it
// needs both a pointer and a non-zero length.
const LoadCase kLoadCases[] = {
    {"bitmap", 1, true, LoadCase::None, true},
    {"no bitmap", 1, false, LoadCase::None, false},
    {"any type with a bitmap", 4, true, LoadCase::None, true},
    {"png", 5, false, LoadCase::Png, true},
    {"png without data", 5, false, LoadCase::None, false},
    {"png without length", 5, false, LoadCase::PngWithoutLength, false},
    {"png of garbage", 5, false, LoadCase::Garbage, false},
    {"png data on type 3", 3, false, LoadCase::Png, false},
    {"png data on type 4", 4, false, LoadCase::Png, false},
    {"png data on type 1", 1, false, LoadCase::Png, false},
};

class LoadTest : public BitmapBundleTest, public ::testing::WithParamInterface<LoadCase>
{
};

TEST_P(LoadTest, LoadsWhatTheTypeAllowsWithoutComplaint)
{
    const LoadCase& c = GetParam();
    const std::vector<unsigned char> png = PngBytes(MakeImage(8, 8, *wxGREEN));
    // Bytes that must fail to decode as an image.
    const std::string garbage = "\x89PNG\r\n\x1a\n but not really";

    wxBitmapBundleItem item(wxS("item"), c.type, wxSize(8, 8));
    if (c.withBitmap)
        item.m_bitmap = MakeBitmap(8);
    switch (c.data)
    {
    case LoadCase::None: break;
    case LoadCase::Png:
    case LoadCase::PngWithoutLength:
        item.m_data = png.data();
        item.m_dataLength = c.data == LoadCase::Png ? static_cast<int>(png.size()) : 0;
        break;
    case LoadCase::Garbage:
        item.m_data = reinterpret_cast<const unsigned char*>(garbage.data());
        item.m_dataLength = static_cast<int>(garbage.size());
        break;
    }

    // Captures log output around the load so the check below can see anything it reported.
    LogCapture log;
    const bool loaded = wxBitmapBundle::LoadIfNecessary(item);
    // Flushes messages held by the active log target so the capture holds them before it is
    // checked.
    wxLog::FlushActive();

    EXPECT_EQ(loaded, c.loads);
    EXPECT_EQ(item.m_bitmap.IsOk(), c.loads);
    // Comparing with an empty vector prints any captured messages when the check fails.
    EXPECT_EQ(log.AtLeast(wxLOG_Max), std::vector<wxString>());
}

INSTANTIATE_TEST_SUITE_P(BitmapBundle, LoadTest, ::testing::ValuesIn(kLoadCases));

TEST_F(BitmapBundleTest, GetBitmapByIndexLoadsThatItemOnly)
{
    TestArtProvider& provider = ArtProvider();
    wxBitmapBundle bundle(wxS("art"), kArtId, 2, 16, 32);

    // Index 1 is loaded alone: the provider is asked once, for 32 by 32.
    EXPECT_EQ(bundle.GetBitmap(1).GetWidth(), 32);
    ASSERT_EQ(provider.sizes.size(), 1u);
    EXPECT_EQ(provider.sizes[0], wxSize(32, 32));
    EXPECT_FALSE(bundle.GetItems()[0].m_bitmap.IsOk());

    // GetFirstBitmap loads item 0 on demand, so it returns the 16-pixel bitmap, not the 32 already
    // loaded.
    const wxBitmap* first = bundle.GetFirstBitmap();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 16);
}

// Order and copies

TEST_F(BitmapBundleTest, SortOrdersByWidthKeepingEqualWidthsInOrder)
{
    wxBitmapBundle bundle;
    // Each height is 100 minus the width, so mixing up width and height would show in the checks.
    const std::vector<std::pair<int, const char*>> items = {{48, "a"}, {16, "b"}, {32, "c"}, {16, "d"}, {8, "e"}};
    for (const auto& entry : items)
        bundle.AddBitmap(wxBitmapBundleItem(entry.second, 3, wxSize(entry.first, 100 - entry.first)));

    // Sorting compares widths only, and the equal widths "b" and "d" keep their order.
    bundle.Sort();

    const std::vector<std::pair<int, const char*>> sorted = {{8, "e"}, {16, "b"}, {16, "d"}, {32, "c"}, {48, "a"}};
    ASSERT_EQ(bundle.GetCount(), 5);
    for (size_t i = 0; i < sorted.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(bundle.GetItems()[i].m_size, wxSize(sorted[i].first, 100 - sorted[i].first));
        EXPECT_EQ(bundle.GetItems()[i].m_resourceName, wxString(sorted[i].second));
    }
}

TEST_F(BitmapBundleTest, CopyIsIndependentOfTheOriginal)
{
    // Mode 3 makes the 300 request below append a rescaled item to the copy.
    HiDPI::sm_bitmapScaleMode = 3;
    wxBitmapBundle original(wxS("orig"), wxS("res"), 3, 16);
    original.AddBitmap(MakeBitmap(64));

    wxBitmapBundle copy(wxS("other"), 3, 8, 9, 10);
    // Copy replaces the copy's name and its three items with those of the original.
    copy.Copy(original);
    EXPECT_EQ(copy.GetName(), wxS("orig"));
    ASSERT_EQ(copy.GetCount(), 2);
    EXPECT_EQ(copy.GetItems()[0].m_resourceName, wxS("res"));
    EXPECT_EQ(copy.GetItems()[1].m_size, wxSize(64, 64));

    // Growing and changing the copy leaves the original alone.
    EXPECT_EQ(copy.FindOrCreateBitmapIndex(wxSize(300, 300)), 2);
    // Add with one width appends an item and renames the copy, and the original's name must not
    // follow.
    copy.Add(wxS("renamed"), 3, 5);
    copy.Sort();

    EXPECT_EQ(original.GetName(), wxS("orig"));
    ASSERT_EQ(original.GetCount(), 2);
    EXPECT_EQ(original.GetItems()[0].m_size, wxSize(16, 16));
    EXPECT_EQ(original.GetItems()[1].m_size, wxSize(64, 64));
    EXPECT_EQ(original.GetItems()[1].m_bitmap.GetWidth(), 64);
}

TEST_F(BitmapBundleTest, ReplacingABitmapInACopyLeavesTheOriginalsBitmap)
{
    SetDisplayScale(2);
    wxBitmapBundle original = BundleOf({16, 32});
    wxBitmapBundle copy;
    copy.Copy(original);

    // Replacing item 0 with a double bitmap in the copy must leave the original's item 0 at 16
    // pixels and scale 1.
    EXPECT_EQ(copy.FindOrCreateBitmapIndex(wxSize(16, 16)), 0);
    EXPECT_EQ(copy.GetItems()[0].m_bitmap.GetScaleFactor(), 2.0);
    EXPECT_EQ(original.GetItems()[0].m_bitmap.GetScaleFactor(), 1.0);
    EXPECT_EQ(original.GetItems()[0].m_bitmap.GetWidth(), 16);
}

} // namespace
