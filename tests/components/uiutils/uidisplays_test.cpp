/*
 * Tests the UIUtilities functions that fit window rectangles and positions to the displays that
 * exist. SetUp gathers the client area of every display, takes the first as the reference area,
 * and picks a point that lies on none of them. The cases are lambdas or are built from that area,
 * so the expected values follow whatever geometry the machine reports.
 * FixWindowRectForAvailableDisplays and FitToWorkArea move and shrink rectangles,
 * FixWindowPositionForAvailableDisplays moves a single point, and IsWhollyOnOneDisplay checks the
 * results.
 */
#include <functional>
#include <limits>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include <wx/display.h>

#include "uiutils/uiutils.h"

// These are global, as wxRect and wxPoint are, so gtest finds them through argument-dependent
// lookup for failure messages and PrintToString.
static void PrintTo(const wxRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}

static void PrintTo(const wxPoint& point, std::ostream* out)
{
    *out << "(" << point.x << ", " << point.y << ")";
}

namespace {

// The cases are built from the client area of the X server's first display.
class DisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp stops the test, so no case runs without a display.
        ASSERT_GE(wxDisplay::GetCount(), 1u);
        for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i)
            m_areas.push_back(wxDisplay(i).GetClientArea());
        m_area = m_areas.front();
        // Guards against a degenerate area before any offsets are added to it.
        ASSERT_GT(m_area.width, 100);
        ASSERT_GT(m_area.height, 100);
        // A point on none of the displays, for windows left on a monitor
        // that has gone.
        m_nowhere = wxPoint(m_area.x - 20000, m_area.y - 20000);
        // Checked against every display, so the "on no display" cases really are off all of them.
        ASSERT_FALSE(OnAnyDisplay(m_nowhere));
    }

    // Uses client areas, so a point in a taskbar or a panel counts as on no display.
    bool OnAnyDisplay(const wxPoint& point) const
    {
        for (const wxRect& area : m_areas)
            if (area.Contains(point))
                return true;
        return false;
    }

    std::vector<wxRect> m_areas;
    wxRect m_area;
    wxPoint m_nowhere;
};

struct RectCase
{
    const char* name;
    // The input lambda also gets the off-display point, so cases can be built around it.
    std::function<wxRect(const wxRect& area, const wxPoint& nowhere)> input;
    std::function<wxRect(const wxRect& area)> expected;
};

TEST_F(DisplayTest, FixWindowRect)
{
    SCOPED_TRACE("client area " + ::testing::PrintToString(m_area));
    const std::vector<RectCase> cases = {
        {"inside", [](const wxRect& a, wxPoint) { return wxRect(a.x + 10, a.y + 20, 200, 100); },
         [](const wxRect& a) {
             return wxRect(a.x + 10, a.y + 20, 200, 100);
         }},
        {"the whole area", [](const wxRect& a, wxPoint) { return a; },
         [](const wxRect& a) {
             return a;
         }},
        {"past the right edge", [](const wxRect& a, wxPoint) { return wxRect(a.GetRight() - 50, a.y + 20, 200, 100); },
         [](const wxRect& a) {
             // GetRight is the last pixel inside, x + width - 1. A rect starting 50 pixels left of
             // it with width 200 is shifted left until its right edge matches, so x = GetRight() +
             // 1 - 200, with its size and y kept.
             return wxRect(a.GetRight() + 1 - 200, a.y + 20, 200, 100);
         }},
        {"one pixel past the right edge", [](const wxRect& a, wxPoint) { return wxRect(a.x + 1, a.y, a.width, 100); },
         [](const wxRect& a) {
             // With width equal to the area's width, one pixel too far right is moved back to a.x.
             return wxRect(a.x, a.y, a.width, 100);
         }},
        {"past the bottom", [](const wxRect& a, wxPoint) { return wxRect(a.x + 10, a.GetBottom() - 30, 200, 100); },
         [](const wxRect& a) {
             return wxRect(a.x + 10, a.GetBottom() + 1 - 100, 200, 100);
         }},
        {"past both", [](const wxRect& a, wxPoint) { return wxRect(a.GetRight(), a.GetBottom(), 300, 250); },
         [](const wxRect& a) {
             return wxRect(a.GetRight() + 1 - 300, a.GetBottom() + 1 - 250, 300, 250);
         }},
        {"twice the width", [](const wxRect& a, wxPoint) { return wxRect(a.x + 100, a.y + 20, 2 * a.width, 100); },
         [](const wxRect& a) {
             // A rect wider than the area is cut to the area's width and moved to its left edge.
             // Its y is kept.
             return wxRect(a.x, a.y + 20, a.width, 100);
         }},
        {"twice the height", [](const wxRect& a, wxPoint) { return wxRect(a.x + 30, a.y + 40, 200, 2 * a.height); },
         [](const wxRect& a) {
             return wxRect(a.x + 30, a.y, 200, a.height);
         }},
        {"corner on no display", [](const wxRect&, wxPoint nowhere) { return wxRect(nowhere, wxSize(300, 200)); },
         [](const wxRect& a) {
             // A rect whose top-left corner is on no display goes to the area's top-left corner
             // and keeps its size.
             return wxRect(a.x, a.y, 300, 200);
         }},
        {"corner on no display, larger than the display",
         [](const wxRect& a, wxPoint nowhere) { return wxRect(nowhere, wxSize(a.width + 10, a.height * 3)); },
         [](const wxRect& a) {
             // When it is also larger than the area, it is cut to the area and ends up equal to
             // it.
             return a;
         }},
        // Most of it is on the display, but its corner is not.
        {"corner just left of the display",
         [](const wxRect& a, wxPoint) { return wxRect(a.x - 5, a.y + 50, 200, 100); },
         [](const wxRect& a) {
             // Even though its y was inside, both x and y are reset to the area's corner.
             return wxRect(a.x, a.y, 200, 100);
         }},
    };

    for (const RectCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxRect rect = c.input(m_area, m_nowhere);
        const wxRect expected = c.expected(m_area);
        // Returns true in every case here, whether the rect moved or not.
        EXPECT_TRUE(UIUtilities::FixWindowRectForAvailableDisplays(rect));
        EXPECT_EQ(rect, expected);
        EXPECT_TRUE(UIUtilities::IsWhollyOnOneDisplay(rect)) << ::testing::PrintToString(rect);
    }
}

TEST_F(DisplayTest, DefaultPositionOrSizeLeftAlone)
{
    // A rect with the default position or the default size is returned unchanged, however large it
    // is or wherever it lies, and counts as wholly on one display.
    const std::vector<wxRect> rects = {
        wxRect(wxDefaultPosition, wxSize(m_area.width * 3, m_area.height * 3)),
        wxRect(m_nowhere, wxDefaultSize),
        wxRect(wxDefaultPosition, wxDefaultSize),
    };
    for (const wxRect& original : rects)
    {
        SCOPED_TRACE(::testing::PrintToString(original));
        wxRect rect = original;
        EXPECT_TRUE(UIUtilities::FixWindowRectForAvailableDisplays(rect));
        EXPECT_EQ(rect, original);
        EXPECT_TRUE(UIUtilities::IsWhollyOnOneDisplay(original));
    }

    wxPoint point = wxDefaultPosition;
    // For a single point, the default position gives false and is not moved.
    EXPECT_FALSE(UIUtilities::FixWindowPositionForAvailableDisplays(point));
    EXPECT_EQ(point, wxDefaultPosition);
}

TEST_F(DisplayTest, FixWindowPosition)
{
    const wxRect& a = m_area;
    struct Case
    {
        const char* name;
        wxPoint input;
        bool moved;
        wxPoint expected;
    };
    // GetBottomRight is the last pixel inside, so it counts as on the display. Points that are
    // moved go to the area's top-left corner.
    const std::vector<Case> cases = {
        {"top left", a.GetTopLeft(), false, a.GetTopLeft()},
        {"inside", wxPoint(a.x + 100, a.y + 70), false, wxPoint(a.x + 100, a.y + 70)},
        {"bottom right", a.GetBottomRight(), false, a.GetBottomRight()},
        {"on no display", m_nowhere, true, a.GetTopLeft()},
        {"far right", wxPoint(a.x + 40000, a.y + 10), true, a.GetTopLeft()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.moved)
        {
            // A moved case lying on some other display would make its expected value wrong, so
            // that is ruled out first.
            ASSERT_FALSE(OnAnyDisplay(c.input));
        }
        wxPoint point = c.input;
        EXPECT_EQ(UIUtilities::FixWindowPositionForAvailableDisplays(point), c.moved);
        EXPECT_EQ(point, c.expected);
    }
}

TEST_F(DisplayTest, IsWhollyOnOneDisplay)
{
    const wxRect& a = m_area;
    struct Case
    {
        const char* name;
        wxRect rect;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"inside", wxRect(a.x + 10, a.y + 10, 100, 100), true},
        {"the whole area", a, true},
        {"one pixel", wxRect(a.GetBottomRight(), wxSize(1, 1)), true},
        // Even when a neighbouring display holds the far corner.
        {"one pixel too wide", wxRect(a.x, a.y, a.width + 1, 50), false},
        {"one pixel too high", wxRect(a.x, a.y, 50, a.height + 1), false},
        {"corner on no display", wxRect(m_nowhere, wxSize(10, 10)), false},
        // Only its corner is off the display.
        {"corner just above the display", wxRect(a.x + 10, a.y - 1, 50, 50), false},
    };
    // The last case needs its corner to be on no display at all, not on a neighbouring one.
    ASSERT_FALSE(OnAnyDisplay(wxPoint(a.x + 10, a.y - 1)));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIUtilities::IsWhollyOnOneDisplay(c.rect), c.expected) << ::testing::PrintToString(c.rect);
    }
}

TEST_F(DisplayTest, FitToWorkArea)
{
    SCOPED_TRACE("client area " + ::testing::PrintToString(m_area));
    // The default-constructed wxDisplay is the primary one. Positions that are on no display fall
    // back to its client area, which need not be m_area.
    const wxRect primary = wxDisplay().GetClientArea();
    // INT_MAX sizes and positions check that computing right and bottom edges does not overflow.
    const int huge = std::numeric_limits<int>::max();
    struct Case
    {
        const char* name;
        wxRect input;
        wxRect expected;
    };
    const wxRect& a = m_area;
    // Sizes larger than the area are cut to it, and sizes below 1 become 1: 0 by -5 gives 1 by 1.
    // Unlike FixWindowRect, the default position counts as off every display and goes to the
    // primary area. A position past the right and bottom ends up against the primary area's
    // bottom-right corner, while one up and to the left lands at its top-left.
    const std::vector<Case> cases = {
        {"inside", wxRect(a.x + 10, a.y + 20, 200, 100), wxRect(a.x + 10, a.y + 20, 200, 100)},
        {"the whole area", a, a},
        {"past the right edge", wxRect(a.GetRight() - 50, a.y + 20, 200, 100),
         wxRect(a.GetRight() + 1 - 200, a.y + 20, 200, 100)},
        {"past the bottom", wxRect(a.x + 10, a.GetBottom() - 30, 200, 100),
         wxRect(a.x + 10, a.GetBottom() + 1 - 100, 200, 100)},
        {"twice the size", wxRect(a.x + 100, a.y + 20, 2 * a.width, 2 * a.height), a},
        {"the largest size", wxRect(a.x + 10, a.y + 10, huge, huge), a},
        {"no size", wxRect(a.x + 10, a.y + 10, 0, -5), wxRect(a.x + 10, a.y + 10, 1, 1)},
        // Positions on no display go to the primary display.
        {"corner on no display", wxRect(m_nowhere, wxSize(300, 200)), wxRect(primary.x, primary.y, 300, 200)},
        {"default position", wxRect(wxDefaultPosition, wxSize(40000, 40000)), primary},
        {"the largest position", wxRect(huge, huge, 300, 200),
         wxRect(primary.GetRight() + 1 - 300, primary.GetBottom() + 1 - 200, 300, 200)},
    };
    // Checked so that the "default position" case reaches the fallback to the primary display.
    ASSERT_FALSE(OnAnyDisplay(wxDefaultPosition));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UIUtilities::FitToWorkArea(c.input), c.expected);
    }
}

} // namespace
