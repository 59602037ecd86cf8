// Rectangles with inclusive edges.
#include <gtest/gtest.h>

#include "app/rectangles.h"

namespace {

// wxRect(10, 20, 5, 4) covers x 10 to 14 and y 20 to 23. Points on those last columns and rows
// count as inside, while x 15 or y 24 fall outside.
TEST(Rectangles, PointsOnTheInclusiveEdgesAreInside)
{
    const wxRect rect(10, 20, 5, 4); // right edge 14, bottom edge 23
    struct Case
    {
        wxPoint point;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true}, {{14, 23}, true},  {{14, 20}, true},  {{10, 23}, true},  {{12, 21}, true},
        {{9, 20}, false}, {{15, 20}, false}, {{10, 19}, false}, {{10, 24}, false}, {{15, 24}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apPtInRect(rect, c.point), c.inside) << c.point.x << "," << c.point.y;
}

// Inner counts as contained only when its corners lie inside by the inclusive edges. {9, 9, 1, 1}
// covers the single point (9, 9), so it is inside. {1, 0, 10, 10} reaches x 10, one past the outer
// right edge 9.
TEST(Rectangles, WhollyContainsNeedsAllFourCorners)
{
    const wxRect outer(0, 0, 10, 10);
    struct Case
    {
        wxRect inner;
        bool contained;
    };
    const Case cases[] = {
        {outer, true},          {{0, 0, 1, 1}, true},    {{9, 9, 1, 1}, true},
        {{2, 3, 4, 5}, true},   {{1, 0, 10, 10}, false}, {{0, 1, 10, 10}, false},
        {{-1, 0, 5, 5}, false}, {{0, -1, 5, 5}, false},  {{-5, -5, 30, 30}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apWhollyContains(outer, c.inner), c.contained)
            << c.inner.x << "," << c.inner.y << " " << c.inner.width << "x" << c.inner.height;
}

// For example, (-5, -7, 3, 2) spans x -5 to -3 and y -7 to -6, and (4, 8, 1, 1) is the point (4,
// 8). Together they span x -5 to 4 and y -7 to 8, which is width 10 and height 16. The first two
// cases show that the argument order does not matter.
TEST(Rectangles, CombineGivesTheSmallestRectangleHoldingBoth)
{
    struct Case
    {
        wxRect a, b, combined;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {20, 5, 5, 5}, {0, 0, 25, 10}}, {{20, 5, 5, 5}, {0, 0, 10, 10}, {0, 0, 25, 10}},
        {{0, 0, 10, 10}, {2, 2, 3, 3}, {0, 0, 10, 10}},  {{-5, -7, 3, 2}, {4, 8, 1, 1}, {-5, -7, 10, 16}},
        {{3, 3, 4, 4}, {5, 1, 4, 4}, {3, 1, 6, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(apCombineRectangles(c.a, c.b), c.combined);
}

} // namespace
