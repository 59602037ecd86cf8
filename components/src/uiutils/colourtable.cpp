/*
 * Serves a fixed list of 70 named colours, each with red, green and blue parts from 0 to 255,
 * through two static lookups over one array local to this file. GetCount gives the bound and
 * GetColour gives the entry at a position, so callers loop from 0 to GetCount() - 1. Entries keep
 * the array's order. The array has static storage, so returned pointers stay valid for the whole
 * program.
 */
#include "uiutils/colourtable.h"

namespace {

// The values are the toolkit's (wxTheColourDatabase), so a name picked from
// this table and looked up there gives the same colour.
const ColourTableEntry kColours[] = {
    {L"AQUAMARINE", 112, 219, 147},
    {L"BLACK", 0, 0, 0},
    {L"BLUE", 0, 0, 255},
    {L"BLUE VIOLET", 159, 95, 159},
    {L"BROWN", 165, 42, 42},
    {L"CADET BLUE", 95, 159, 159},
    {L"CORAL", 255, 127, 0},
    {L"CORNFLOWER BLUE", 66, 66, 111},
    {L"CYAN", 0, 255, 255},
    {L"DARK GREY", 47, 47, 47},
    {L"DARK GREEN", 47, 79, 47},
    {L"DARK OLIVE GREEN", 79, 79, 47},
    {L"DARK ORCHID", 153, 50, 204},
    {L"DARK SLATE BLUE", 107, 35, 142},
    {L"DARK SLATE GREY", 47, 79, 79},
    {L"DARK TURQUOISE", 112, 147, 219},
    {L"DIM GREY", 84, 84, 84},
    {L"FIREBRICK", 142, 35, 35},
    {L"FOREST GREEN", 35, 142, 35},
    {L"GOLD", 204, 127, 50},
    {L"GOLDENROD", 219, 219, 112},
    {L"GREY", 128, 128, 128},
    {L"GREEN", 0, 255, 0},
    {L"GREEN YELLOW", 147, 219, 112},
    {L"INDIAN RED", 79, 47, 47},
    {L"KHAKI", 159, 159, 95},
    {L"LIGHT BLUE", 191, 216, 216},
    {L"LIGHT GREY", 192, 192, 192},
    {L"LIGHT STEEL BLUE", 143, 143, 188},
    {L"LIME GREEN", 50, 204, 50},
    {L"LIGHT MAGENTA", 255, 119, 255},
    {L"MAGENTA", 255, 0, 255},
    {L"MAROON", 142, 35, 107},
    {L"MEDIUM AQUAMARINE", 50, 204, 153},
    {L"MEDIUM GREY", 100, 100, 100},
    {L"MEDIUM BLUE", 50, 50, 204},
    {L"MEDIUM FOREST GREEN", 107, 142, 35},
    {L"MEDIUM GOLDENROD", 234, 234, 173},
    {L"MEDIUM ORCHID", 147, 112, 219},
    {L"MEDIUM SEA GREEN", 66, 111, 66},
    {L"MEDIUM SLATE BLUE", 127, 0, 255},
    {L"MEDIUM SPRING GREEN", 127, 255, 0},
    {L"MEDIUM TURQUOISE", 112, 219, 219},
    {L"MEDIUM VIOLET RED", 219, 112, 147},
    {L"MIDNIGHT BLUE", 47, 47, 79},
    {L"NAVY", 35, 35, 142},
    {L"ORANGE", 204, 50, 50},
    {L"ORANGE RED", 255, 0, 127},
    {L"ORCHID", 219, 112, 219},
    {L"PALE GREEN", 143, 188, 143},
    {L"PINK", 255, 192, 203},
    {L"PLUM", 234, 173, 234},
    {L"PURPLE", 176, 0, 255},
    {L"RED", 255, 0, 0},
    {L"SALMON", 111, 66, 66},
    {L"SEA GREEN", 35, 142, 107},
    {L"SIENNA", 142, 107, 35},
    {L"SKY BLUE", 50, 153, 204},
    {L"SLATE BLUE", 0, 127, 255},
    {L"SPRING GREEN", 0, 255, 127},
    {L"STEEL BLUE", 35, 107, 142},
    {L"TAN", 219, 147, 112},
    {L"THISTLE", 216, 191, 216},
    {L"TURQUOISE", 173, 234, 234},
    {L"VIOLET", 79, 47, 79},
    {L"VIOLET RED", 204, 50, 153},
    {L"WHEAT", 216, 216, 191},
    {L"WHITE", 255, 255, 255},
    {L"YELLOW", 255, 255, 0},
    {L"YELLOW GREEN", 153, 204, 50},
};

// The count comes from the array itself, so adding or removing an entry changes GetCount with no
// other edit. The cast to int matches the index type GetColour takes.
const int kCount = static_cast<int>(sizeof kColours / sizeof kColours[0]);
// Compilation fails if the table is edited to any size but 70, so an added colour also needs this
// number raised.
static_assert(sizeof kColours / sizeof kColours[0] == 70, "the table holds the database's 70 colours");

} // namespace

int ColourTable::GetCount()
{
    return kCount;
}

const ColourTableEntry* ColourTable::GetColour(int index)
{
    // Negative and too-large indexes both give null instead of reading outside the array; with 70
    // entries, index 69 is the last valid one and 70 returns null.
    if (index < 0 || index >= kCount)
        return nullptr;
    // Returns the address of the stored entry, so name points at the table's own wide string
    // literal.
    return &kColours[index];
}
