// The size a picture is shown at in a box: what previews are reduced to.
#include <algorithm>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/readersupport.h"

namespace {

struct FitCase
{
    const char* name;
    wxSize image;
    wxSize box;
    wxSize expected;
};

std::ostream& operator<<(std::ostream& out, const FitCase& c)
{
    return out << c.name;
}

class FitInBox : public ::testing::TestWithParam<FitCase>
{
};

TEST_P(FitInBox, FitsWithTheLimitingSideFilledAndTheOtherRounded)
{
    const FitCase& c = GetParam();
    const wxSize fitted = tvFitInBox(c.image, c.box);
    EXPECT_EQ(fitted, c.expected);
    // Whatever the case: inside the box, never enlarged, never empty.
    EXPECT_LE(fitted.x, std::max(c.box.x, 1));
    EXPECT_LE(fitted.y, std::max(c.box.y, 1));
    EXPECT_LE(fitted.x, c.image.x);
    EXPECT_LE(fitted.y, c.image.y);
    EXPECT_GE(fitted.x, 1);
    EXPECT_GE(fitted.y, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitInBox,
    ::testing::Values(
        // 196 * 4000 / 6000 = 130.67: rounded, not cut to 130.
        FitCase{"photo_in_a_square", wxSize(6000, 4000), wxSize(196, 196), wxSize(196, 131)},
        FitCase{"portrait_in_a_square", wxSize(4000, 6000), wxSize(196, 196), wxSize(131, 196)},
        // The wider side fits the box's width, but the height is what limits.
        FitCase{"height_limits_a_wide_picture", wxSize(300, 250), wxSize(200, 100), wxSize(120, 100)},
        FitCase{"width_limits_a_tall_picture", wxSize(250, 300), wxSize(100, 200), wxSize(100, 120)},
        FitCase{"one_side_already_fits", wxSize(150, 300), wxSize(200, 100), wxSize(50, 100)},
        FitCase{"wider_box_than_picture", wxSize(4000, 3000), wxSize(160, 100), wxSize(133, 100)},
        FitCase{"same_proportions", wxSize(600, 300), wxSize(200, 100), wxSize(200, 100)},
        // 99.5 rounds up to the box's height, still inside it.
        FitCase{"just_wider_than_the_box", wxSize(201, 100), wxSize(200, 100), wxSize(200, 100)},
        FitCase{"half_rounds_up", wxSize(8, 3), wxSize(4, 4), wxSize(4, 2)},
        FitCase{"tiny_box", wxSize(3, 2), wxSize(2, 2), wxSize(2, 1)},
        FitCase{"sliver_keeps_a_row", wxSize(100000, 1), wxSize(100, 100), wxSize(100, 1)},
        FitCase{"sliver_keeps_a_column", wxSize(1, 100000), wxSize(100, 100), wxSize(1, 100)},
        FitCase{"small_picture_not_enlarged", wxSize(100, 50), wxSize(200, 200), wxSize(100, 50)},
        FitCase{"exactly_the_box", wxSize(200, 200), wxSize(200, 200), wxSize(200, 200)},
        FitCase{"box_of_one_pixel", wxSize(3, 2), wxSize(1, 1), wxSize(1, 1)},
        // A window shrunk to nothing still gets a pixel.
        FitCase{"empty_box", wxSize(6000, 4000), wxSize(0, 0), wxSize(1, 1)},
        FitCase{"largest_picture", wxSize(1 << 27, 1), wxSize(1920, 1080), wxSize(1920, 1)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

} // namespace
