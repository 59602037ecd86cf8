#ifndef TAVOLUX_DATAUTILS_H
#define TAVOLUX_DATAUTILS_H

#include <wx/arrstr.h>
#include <wx/colour.h>
#include <wx/datetime.h>
#include <wx/dynarray.h>
#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/hashmap.h>
#include <wx/string.h>

// Small stateless helpers for strings, string arrays, colours, fonts,
// rectangles, numbers, identifiers and dates.
//
// "Whitespace" is tab, line feed, carriage return, space and no-break space
// (160). Letter, digit and case tests on non-ASCII characters follow the C
// library's current locale unless a function says otherwise. The lazily
// built statics are not locked: use these from the GUI thread.
class DataUtilities
{
public:
    // --- Colours, fonts and rectangles

    // Six upper-case hexadecimal digits RRGGBB.
    static wxString ColourToHexString(const wxColour& colour);
    // Characters 0-1, 2-3 and 4-5 are red, green and blue; a pair that is
    // missing or not two hexadecimal digits (either case) gives 255, as the
    // toolkit's conversion does after its assertion. Alpha is 255.
    static wxColour HexStringToColour(const wxString& hex);
    // One or two digits give their value ("A" is 10); three or four give
    // (first pair) * 256 + (second pair), a three-digit text read with a
    // leading 0. Other lengths, and any character that is not a hexadecimal
    // digit (either case), give 0.
    static int HexToDec(const wxString& hex);
    // Writes two upper-case digits of the low byte of dec and a NUL into buf,
    // which must hold three characters.
    static void DecToHex(int dec, char* buf);
    // Four upper-case digits of the low 16 bits, high byte first.
    static wxString DecToHex4(int value);

    // "size,family,style,weight,underlined(0/1),face"; empty for an invalid
    // font.
    static wxString FontToString(const wxFont& font);
    // The reverse, by position; tokens beyond the sixth are ignored. Numbers
    // are read like atoi. Missing tokens give size 12, family 74 (Swiss),
    // style 90 (normal), weight 400, not underlined, no face. A size of 8 or
    // less becomes 9; the weight goes through ConvertBoldToCurrentValue. So
    // that no setting can make the toolkit assert, a size above
    // MaxFontPointSize becomes 12, and weights, families and styles the
    // toolkit does not know become 400, the default family and normal;
    // control characters and non-characters are dropped from the face name.
    static wxFont StringToFont(const wxString& text);
    static constexpr int MaxFontPointSize = 1000;
    // Old weight codes 90/91/92 to 400/300/700; others unchanged.
    static int ConvertBoldToCurrentValue(int weight);
    // 700 to 92, 400 to 90, 300 and 100-299 to 91, 301-399 to 90, 401-999 to
    // 92; others unchanged.
    static int ConvertBoldToStandardValue(int weight);

    // Rectangles here span x to x + width and y to y + height, both edges
    // included.
    static bool PtInRect(const wxRect& rect, const wxPoint& point);
    // Whether all four corners of inner lie inside outer.
    static bool WhollyContains(const wxRect& outer, const wxRect& inner);
    // The bounding rectangle of both.
    static wxRect CombineRectangles(const wxRect& rect1, const wxRect& rect2);
    // A size exceeding maxSize in either direction, scaled down with its
    // aspect ratio kept (sides truncated) so that it fits; otherwise size.
    static wxSize ScaleSizeToFit(const wxSize& size, const wxSize& maxSize);

    // The system window background and window text colours as "#RRGGBB".
    static wxString GetHtmlSystemBackgroundColour();
    static wxString GetHtmlSystemTextColour();
    // bgcolor="#RRGGBB" text="#RRGGBB" from those two colours.
    static wxString GetHtmlSystemBodyColours();

    // --- Whitespace, matching and searching

    // Removes whitespace at the start (mode bit 1) and the end (mode bit 2);
    // with lineEndsOnly only line feeds and carriage returns count.
    static wxString StripWhitespace(const wxString& text, int mode = 3, bool lineEndsOnly = false);
    // Strips text like StripWhitespace and returns what was removed: the
    // trailing part, then the leading part.
    static wxString GetAndStripWhitespace(wxString& text, int mode = 3);
    // Tab, line feed, carriage return, character 29 and no-break space
    // become spaces.
    static wxString NormaliseWhitespace(const wxString& text);
    // Removes every character 29.
    static void RemoveBadCharacters(wxString& text);

    // Whether word occurs in text. With wholeWord an occurrence counts only
    // when no letter or digit comes right before or after it. *pos receives
    // the position of the occurrence in text, or -1.
    static bool MatchString(const wxString& text, const wxString& word, bool wholeWord, int* pos = nullptr);
    // As above; without caseSensitive both are lower-cased first.
    static bool MatchString(const wxString& text, const wxString& word, bool wholeWord, bool caseSensitive,
                            int* pos = nullptr);
    // Whether text matches mask, where "*" stands for any run of characters
    // and "?" for one; "\*" and "\?" in the mask stand for a literal "*" and
    // "?", and any other character, a backslash included, for itself. An
    // empty text matches a mask of asterisks only; a leading dot is not
    // special.
    static bool MatchesWild(const wxString& mask, const wxString& text);
    // The first position from start at which pattern occurs, or -1.
    static int FindFrom(const wxString& text, const wxString& pattern, int start);
    // How often ch occurs.
    static int Freq(const wxString& text, wxUniChar ch);
    // Every character is a digit, or a letter; true for an empty text.
    static bool IsAllDigits(const wxString& text);
    static bool IsAllAlpha(const wxString& text);
    static void TrimLeadingZeroes(wxString& text);
    // Letters at the start or after a space, "-" or "/" become upper case,
    // all other letters lower case.
    static wxString MakeTitleCase(const wxString& text);

    // The part before or after the first or last ch, or the whole text when
    // ch does not occur.
    static wxString BeforeFirstIfPresent(const wxString& text, wxUniChar ch);
    static wxString BeforeLastIfPresent(const wxString& text, wxUniChar ch);
    static wxString AfterFirstIfPresent(const wxString& text, wxUniChar ch);
    static wxString AfterLastIfPresent(const wxString& text, wxUniChar ch);

    // Removes , ; ' " and the guillemets and curly quotes.
    static wxString RemoveUnwantedCharactersForSorting(const wxString& text);

    // Replaces Latin letters with diacritics, ligatures and special letters
    // by ASCII (tvAccentTable); with singleOnly only replacements of one
    // letter are made, so ligatures stay.
    static wxString RemoveAccents(const wxString& text, bool singleOnly = false);
    // Fills sm_accentNormalizerHashMap; RemoveAccents calls it on first use.
    static void InitializeRemoveAccents();
    // One-character string to replacement; empty until first used.
    static wxStringToStringHashMap sm_accentNormalizerHashMap;

    // --- Arrays and lines

    static wxString ArrayToString(const wxArrayString& array, const wxString& separator);
    // Splits at any of the separator characters (wxStringTokenizer, default
    // mode) and trims each token at both ends.
    static wxArrayString StringToArray(const wxString& text, const wxString& separators);
    // Splits at each occurrence of separator; an empty separator gives the
    // whole text as one element.
    static wxArrayString SplitString(const wxString& text, const wxString& separator);
    // Splits at line feeds; a final line feed adds no empty line.
    static wxArrayString StringToLines(const wxString& text);
    // Index of the first element contained in text, or -1.
    static int ArrayElementsInString(const wxString& text, const wxArrayString& array, bool ignoreCase = false);
    // Appends the elements of from that to does not yet hold (case-sensitive).
    static void MergeArrays(wxArrayString& to, const wxArrayString& from);
    // The first occurrence of each element, in order.
    static wxArrayString RemoveDuplicates(const wxArrayString& array);
    static void AppendArray(wxArrayString& to, const wxArrayString& from);
    static wxArrayString ReverseArray(const wxArrayString& array);
    // Index of the first element equal to text ignoring case, or -1.
    static int FindCaseInsensitive(const wxArrayString& array, const wxString& text);
    static bool Eq(const wxArrayInt& array1, const wxArrayInt& array2);
    static wxArrayString IntegerArrayToStringArray(const wxArrayInt& array);
    // Each element read like StringToLong, limited to the int range.
    static wxArrayInt StringArrayToIntegerArray(const wxArrayString& array);

    // --- Text escaping

    // In place: & to &amp;, then < to &lt;, then > to &gt;.
    static void ConvertTextToHTML(wxString& text);
    // ASCII letters and digits stay; other characters below 256 become "%"
    // and two upper-case hexadecimal digits, others "%E2" and four digits of
    // their UTF-16 unit (a character beyond U+FFFF gives one group for each
    // unit of its surrogate pair, a value beyond U+10FFFF that of U+FFFD).
    static wxString EscapeText(const wxString& text);
    // Percent-encodes % # : & ! $ ' ( ) * + , / ; = ? @ [ ] and the double
    // quote.
    static wxString EscapeText2(const wxString& text);

    // --- Numbers, identifiers and dates

    // 1 to 26 give "a" to "z"; anything else "".
    static wxString ConvertNumberToLetter(int number);
    // Greedy Roman numerals; "0" for zero and negative numbers. The argument
    // -1 frees the tables and returns "".
    static wxString ConvertNumberToRomanNumeral(int number);
    // Reads "12.5" and "12,5" alike, whatever the locale: the integer before
    // the first separator, plus the digits after the last one as a fraction
    // (reading stops at a non-digit), negative when the text is.
    static double LocaleIndependentStringToDouble(const wxString& text);
    // "," to ".".
    static wxString NormalizeDecimal(const wxString& text);
    // Rounds half up to the given number of decimal places; a value that
    // cannot be scaled that far is returned unchanged.
    static double Round(double value, int places);
    // |a - b| <= tolerance, without overflow.
    static bool ApproxEq(int a, int b, int tolerance);
    // Lower-cased "true", "yes" or "1".
    static bool StringToBool(const wxString& text);
    // The decimal number at the start of text, read like strtol (leading
    // whitespace and sign, saturating at the long range); 0 when there is
    // none.
    static long StringToLong(const wxString& text);

    // A random version-4 style identifier, 8-4-4-4-12 lower-case hexadecimal
    // digits, from the C library's rand().
    static wxString GenerateUUID();
    // Every character is "-" or an ASCII letter or digit.
    static bool IsValidUUID(const wxString& text);
    // groups random groups of four lower-case hexadecimal digits.
    static wxString GenerateRandomHexNumber(int groups);
    // The upper-cased first character of each space-separated word, when it
    // is a letter or digit.
    static wxString GetInitialsForName(const wxString& name);

    static wxString GetOsDescription();
    // Names the Windows release for "Windows NT x.y" and drops " (build ...".
    static wxString GetMoreHelpfulOSVersion(const wxString& description = GetOsDescription());

    // "YYYY-MM-DD HH:MM:SS" and "YYYY-MM-DDTHH:MM:SS" in local time,
    // "YYYY-MM-DDTHH:MM:SSZ" in UTC; "" for an invalid date.
    static wxString FormatISODateTime(const wxDateTime& dateTime = wxDateTime::Now());
    static wxString FormatISODateTTime(const wxDateTime& dateTime = wxDateTime::Now());
    static wxString FormatISODateTimeUTC(const wxDateTime& dateTime = wxDateTime::Now());

    static bool HeapCheck() { return true; }

private:
    // Built on first use by ConvertNumberToRomanNumeral.
    static wxArrayInt sm_romanValues;
    static wxArrayString sm_romanNumerals;
};

#endif
