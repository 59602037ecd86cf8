/*
 * Checks that ColourTable lists exactly the colours of the wxWidgets colour database, in the order
 * of kNames, with the same red, green and blue values. Out-of-range indices must give nullptr. The
 * names are spelled out here, so an added, dropped or reordered entry fails the count or the name
 * at its index. The channel values are read from wxTheColourDatabase by name rather than repeated.
 */
#include <gtest/gtest.h>

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include "uiutils/colourtable.h"
#include "support/testenv.h"

namespace {

// The order in which the table lists them.
const char* const kNames[] = {"AQUAMARINE",
                              "BLACK",
                              "BLUE",
                              "BLUE VIOLET",
                              "BROWN",
                              "CADET BLUE",
                              "CORAL",
                              "CORNFLOWER BLUE",
                              "CYAN",
                              "DARK GREY",
                              "DARK GREEN",
                              "DARK OLIVE GREEN",
                              "DARK ORCHID",
                              "DARK SLATE BLUE",
                              "DARK SLATE GREY",
                              "DARK TURQUOISE",
                              "DIM GREY",
                              "FIREBRICK",
                              "FOREST GREEN",
                              "GOLD",
                              "GOLDENROD",
                              "GREY",
                              "GREEN",
                              "GREEN YELLOW",
                              "INDIAN RED",
                              "KHAKI",
                              "LIGHT BLUE",
                              "LIGHT GREY",
                              "LIGHT STEEL BLUE",
                              "LIME GREEN",
                              "LIGHT MAGENTA",
                              "MAGENTA",
                              "MAROON",
                              "MEDIUM AQUAMARINE",
                              "MEDIUM GREY",
                              "MEDIUM BLUE",
                              "MEDIUM FOREST GREEN",
                              "MEDIUM GOLDENROD",
                              "MEDIUM ORCHID",
                              "MEDIUM SEA GREEN",
                              "MEDIUM SLATE BLUE",
                              "MEDIUM SPRING GREEN",
                              "MEDIUM TURQUOISE",
                              "MEDIUM VIOLET RED",
                              "MIDNIGHT BLUE",
                              "NAVY",
                              "ORANGE",
                              "ORANGE RED",
                              "ORCHID",
                              "PALE GREEN",
                              "PINK",
                              "PLUM",
                              "PURPLE",
                              "RED",
                              "SALMON",
                              "SEA GREEN",
                              "SIENNA",
                              "SKY BLUE",
                              "SLATE BLUE",
                              "SPRING GREEN",
                              "STEEL BLUE",
                              "TAN",
                              "THISTLE",
                              "TURQUOISE",
                              "VIOLET",
                              "VIOLET RED",
                              "WHEAT",
                              "WHITE",
                              "YELLOW",
                              "YELLOW GREEN"};

// The list is not strictly alphabetical (DARK GREY before DARK GREEN, GREY before GREEN, LIME
// GREEN before LIGHT MAGENTA), so kNames must follow the table's order, not be sorted.
TEST(ColourTableTest, ListsTheColourDatabaseInOrder)
{
    // Array element count, 70 names.
    const int count = static_cast<int>(sizeof kNames / sizeof kNames[0]);
    // ASSERT ends the test on a count mismatch, since index-by-index comparisons of two lists of
    // different lengths tell nothing useful.
    ASSERT_EQ(ColourTable::GetCount(), count);
    for (int i = 0; i < count; ++i)
    {
        // Tags every failure inside the loop with the colour being checked.
        SCOPED_TRACE(kNames[i]);
        // A null entry for an index below the count stops the test before it is dereferenced.
        const ColourTableEntry* entry = ColourTable::GetColour(i);
        ASSERT_NE(entry, nullptr);
        // Both sides become wxString, so the names are compared as text.
        EXPECT_EQ(wxString(entry->name), wxString(kNames[i]));
        // Lookup by the expected name; the assertion below stops the test if the database does not
        // know it, rather than comparing channels against an invalid colour.
        const wxColour database = wxTheColourDatabase->Find(kNames[i]);
        ASSERT_TRUE(database.IsOk());
        EXPECT_EQ(entry->red, database.Red());
        EXPECT_EQ(entry->green, database.Green());
        EXPECT_EQ(entry->blue, database.Blue());
    }
}

// One index below the range and GetCount(), one past the last valid index.
TEST(ColourTableTest, OutOfRangeIndexGivesNoEntry)
{
    EXPECT_EQ(ColourTable::GetColour(-1), nullptr);
    EXPECT_EQ(ColourTable::GetColour(ColourTable::GetCount()), nullptr);
}

} // namespace
