// Named client properties kept with a browser.
#include <gtest/gtest.h>

#include "filebrowser/propertytable.h"

namespace {

TEST(PropertyTable, SetFindAndReplaceByExactName)
{
    wxBrowserPropertyTable table;
    EXPECT_FALSE(table.HasProperty(wxS("zoom")));
    EXPECT_EQ(table.FindProperty(wxS("zoom")), nullptr);
    EXPECT_TRUE(table.GetProperty(wxS("zoom")).IsNull());

    table.SetProperty(wxS("zoom"), wxVariant(2L, wxS("some other name")));
    table.SetProperty(wxS("title"), wxVariant(wxS("Holiday")));
    ASSERT_TRUE(table.HasProperty(wxS("zoom")));
    EXPECT_EQ(table.GetProperty(wxS("zoom")).GetLong(), 2);
    EXPECT_EQ(table.GetProperty(wxS("zoom")).GetName(), wxS("zoom"));
    EXPECT_FALSE(table.HasProperty(wxS("Zoom")));

    // Replacing keeps the same stored variant and its name, and may change type.
    wxVariant* stored = table.FindProperty(wxS("zoom"));
    table.SetProperty(wxS("zoom"), wxVariant(1.5, wxS("renamed")));
    EXPECT_EQ(table.FindProperty(wxS("zoom")), stored);
    EXPECT_DOUBLE_EQ(stored->GetDouble(), 1.5);
    EXPECT_EQ(stored->GetName(), wxS("zoom"));
    EXPECT_EQ(table.GetProperty(wxS("title")).GetString(), wxS("Holiday"));
}

TEST(PropertyTable, AddPropertyOnlyWhenAbsent)
{
    wxBrowserPropertyTable table;
    table.AddProperty(wxS("marks"));
    ASSERT_TRUE(table.HasProperty(wxS("marks")));
    EXPECT_TRUE(table.GetProperty(wxS("marks")).IsNull());

    table.SetProperty(wxS("marks"), wxVariant(true));
    table.AddProperty(wxS("marks"));
    EXPECT_TRUE(table.GetProperty(wxS("marks")).GetBool());
}

TEST(PropertyTable, ClearRemovesEverything)
{
    wxBrowserPropertyTable table;
    table.SetProperty(wxS("a"), wxVariant(1L));
    table.AddProperty(wxS("b"));
    table.ClearProperties();
    EXPECT_FALSE(table.HasProperty(wxS("a")));
    EXPECT_FALSE(table.HasProperty(wxS("b")));
    table.SetProperty(wxS("a"), wxVariant(3L));
    EXPECT_EQ(table.GetProperty(wxS("a")).GetLong(), 3);
}

} // namespace
