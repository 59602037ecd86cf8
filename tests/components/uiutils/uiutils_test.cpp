/*
 * Runs UIUtilities::SetStandardWindowVariant on a button once for each value of the WindowVariant
 * system option. The expected mapping is 0 to normal, 2 to mini and 3 to large, while 1, empty or
 * unset give small. The fixture checks that the option starts unset, builds a frame and a button,
 * and blanks the option again afterwards so that cases do not leak into one another.
 */
#include <ostream>

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sysopt.h>

#include "uiutils/uiutils.h"

namespace {

struct VariantCase
{
    const char* option; // null: not set
    wxWindowVariant expected;
};

// Lets GoogleTest describe the parameter in failure messages and test output.
std::ostream& operator<<(std::ostream& out, const VariantCase& c)
{
    return out << "WindowVariant " << (c.option ? c.option : "(unset)");
}

const VariantCase kVariantCases[] = {
    {nullptr, wxWINDOW_VARIANT_SMALL}, {"", wxWINDOW_VARIANT_SMALL}, {"0", wxWINDOW_VARIANT_NORMAL},
    {"1", wxWINDOW_VARIANT_SMALL},     {"2", wxWINDOW_VARIANT_MINI}, {"3", wxWINDOW_VARIANT_LARGE},
};

class StandardWindowVariantTest : public ::testing::TestWithParam<VariantCase>
{
protected:
    void SetUp() override
    {
        // Fails the setup if an earlier test left the option set, since the unset case would
        // otherwise read that value.
        ASSERT_FALSE(wxSystemOptions::HasOption(kOption));
        m_frame = new wxFrame(nullptr, wxID_ANY, wxS("variant"));
        m_button = new wxButton(m_frame, wxID_ANY, wxS("OK"));
    }

    // Options cannot be removed; an empty value reads as unset.
    void TearDown() override
    {
        wxSystemOptions::SetOption(kOption, wxString());
        delete m_frame;
    }

    const wxString kOption = wxS("WindowVariant");
    wxFrame* m_frame = nullptr;
    wxButton* m_button = nullptr;
};

TEST_P(StandardWindowVariantTest, AppliesOptionOrSmall)
{
    const VariantCase& c = GetParam();
    if (c.option)
        wxSystemOptions::SetOption(kOption, wxString::FromUTF8(c.option));
    // Start elsewhere so that doing nothing shows.
    m_button->SetWindowVariant(c.expected == wxWINDOW_VARIANT_LARGE ? wxWINDOW_VARIANT_NORMAL : wxWINDOW_VARIANT_LARGE);

    // The call must report success for every option value, including those that fall back to
    // small.
    EXPECT_TRUE(UIUtilities::SetStandardWindowVariant(m_button));

    EXPECT_EQ(m_button->GetWindowVariant(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(UIUtilities, StandardWindowVariantTest, ::testing::ValuesIn(kVariantCases));

} // namespace
