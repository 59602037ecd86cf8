#ifndef TAVOLUX_COLOURTABLE_H
#define TAVOLUX_COLOURTABLE_H

struct ColourTableEntry
{
    const wchar_t* name;
    int red;
    int green;
    int blue;
};

// The named colours of the toolkit's colour database, in a fixed order, so
// that lists of them can be offered without asking the database.
class ColourTable
{
public:
    static int GetCount();
    // Entry index, or null when index is out of range.
    static const ColourTableEntry* GetColour(int index);
};

#endif
