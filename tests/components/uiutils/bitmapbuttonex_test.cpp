/*
 * Tests how creating a wxBitmapButtonEx changes its parent panel's window variant. WatchedPanel
 * logs the variant in force when a child is added and every variant set on it. Each ButtonCase
 * gives the parent's variant, the bitmap width and the "WindowVariant" system option, and the log
 * expected from one constructor call. On a small parent, a 16- or 19-pixel-wide bitmap is added
 * while the parent is normal. The parent then becomes small, or mini with option "2", or stays
 * normal with option "0". A 20-wide bitmap, or a normal or large parent, causes no change.
 */
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sysopt.h>

#include "uiutils/bitmapbuttonex.h"
#include "support/testenv.h"

namespace {

// Records its variant changes and its variant when a child arrives.
class WatchedPanel : public wxPanel
{
public:
    explicit WatchedPanel(wxWindow* parent) : wxPanel(parent) {}

    // The entry is pushed before the base call, so it holds the variant the parent had at the
    // moment the button joined it.
    void AddChild(wxWindowBase* child) override
    {
        variantsAtChild.push_back(GetWindowVariant());
        wxPanel::AddChild(child);
    }

    // Every variant passed to DoSetWindowVariant, in call order; the test clears it after setting
    // the parent's own variant, so only the button's doing is compared.
    std::vector<wxWindowVariant> changes;
    // The test expects exactly one entry, from the first button.
    std::vector<wxWindowVariant> variantsAtChild;

protected:
    // Logged before the base applies the variant, so entries keep the order of the calls.
    void DoSetWindowVariant(wxWindowVariant variant) override
    {
        changes.push_back(variant);
        wxPanel::DoSetWindowVariant(variant);
    }
};

struct ButtonCase
{
    wxWindowVariant parentVariant;
    int bitmapWidth;
    const char* option; // "WindowVariant"; empty: not set
    // Parent's variant as seen by AddChild during the button's construction.
    wxWindowVariant atCreation;
    // Variants set on the parent after the test cleared the log, in order.
    std::vector<wxWindowVariant> changes;
    // Parent's variant once the constructor has returned.
    wxWindowVariant after;
};

// Gives gtest a readable description of the case in failure messages.
std::ostream& operator<<(std::ostream& out, const ButtonCase& c)
{
    return out << "variant " << c.parentVariant << " width " << c.bitmapWidth << " option \"" << c.option << "\"";
}

class BitmapButtonExTest : public ::testing::TestWithParam<ButtonCase>
{
protected:
    void TearDown() override
    {
        // Options cannot be removed; an empty value reads as unset.
        wxSystemOptions::SetOption(wxS("WindowVariant"), wxString());
    }
};

TEST_P(BitmapButtonExTest, NarrowBitmapCreatedInNormalVariant)
{
    const ButtonCase& c = GetParam();
    // Set before any window exists, so the option is in force when the button is constructed.
    wxSystemOptions::SetOption(wxS("WindowVariant"), wxString::FromUTF8(c.option));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, wxS("buttons"));
    WatchedPanel* panel = new WatchedPanel(frame);
    panel->SetWindowVariant(c.parentVariant);
    // Baseline font size after the parent's own variant has been applied.
    const double fontSize = panel->GetFont().GetFractionalPointSize();
    // Drops the entry made by the test's own SetWindowVariant above.
    panel->changes.clear();

    const wxBitmap bitmap(c.bitmapWidth, 16);
    wxBitmapButtonEx* button = new wxBitmapButtonEx(panel, wxID_ANY, bitmap);
    ASSERT_EQ(panel->variantsAtChild.size(), 1u);
    EXPECT_EQ(panel->variantsAtChild[0], c.atCreation);
    EXPECT_EQ(panel->changes, c.changes);
    EXPECT_EQ(panel->GetWindowVariant(), c.after);
    EXPECT_EQ(button->GetParent(), panel);

    // Only when the parent ended where it started; e.g. the first case goes small, normal, small,
    // and two more buttons must leave the font size at the baseline.
    if (c.after == c.parentVariant)
    {
        // More buttons leave the parent's text as it was.
        new wxBitmapButtonEx(panel, wxID_ANY, bitmap);
        new wxBitmapButtonEx(panel, wxID_ANY, bitmap);
        EXPECT_DOUBLE_EQ(panel->GetFont().GetFractionalPointSize(), fontSize);
    }
    // Deleting the frame also destroys the panel and every button created on it.
    delete frame;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapButtonExTest,
    ::testing::Values(ButtonCase{wxWINDOW_VARIANT_SMALL,
                                 16,
                                 "",
                                 wxWINDOW_VARIANT_NORMAL,
                                 {wxWINDOW_VARIANT_NORMAL, wxWINDOW_VARIANT_SMALL},
                                 wxWINDOW_VARIANT_SMALL},
                      ButtonCase{wxWINDOW_VARIANT_SMALL,
                                 19,
                                 "2",
                                 wxWINDOW_VARIANT_NORMAL,
                                 {wxWINDOW_VARIANT_NORMAL, wxWINDOW_VARIANT_MINI},
                                 wxWINDOW_VARIANT_MINI},
                      ButtonCase{wxWINDOW_VARIANT_SMALL,
                                 16,
                                 "0",
                                 wxWINDOW_VARIANT_NORMAL,
                                 {wxWINDOW_VARIANT_NORMAL},
                                 wxWINDOW_VARIANT_NORMAL},
                      ButtonCase{wxWINDOW_VARIANT_SMALL, 20, "", wxWINDOW_VARIANT_SMALL, {}, wxWINDOW_VARIANT_SMALL},
                      ButtonCase{wxWINDOW_VARIANT_NORMAL, 16, "", wxWINDOW_VARIANT_NORMAL, {}, wxWINDOW_VARIANT_NORMAL},
                      ButtonCase{wxWINDOW_VARIANT_LARGE, 8, "", wxWINDOW_VARIANT_LARGE, {}, wxWINDOW_VARIANT_LARGE}));

} // namespace
