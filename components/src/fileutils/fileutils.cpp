#include "fileutils.h"

#include <cstring>
#include <memory>
#include <string>

bool FileUtilities::SplitPath(const wxString& path, wxString* folder, wxString* name,
                              wxString* extension, wxPathFormat format)
{
    wxFileName::SplitPath(path, folder, name, extension, format);

    if (extension && extension->find_first_of(wxS("\" -")) != wxString::npos)
        extension->clear();

    return true;
}

bool FileUtilities::StripExtension(wxString& path, const wxString& extensions)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    if (extension.empty())
        return false;

    if (!extensions.empty() && extensions.Find(extension) == wxNOT_FOUND)
        return false;

    path.RemoveLast(extension.length() + 1);
    return true;
}

int myfgetc(FILE* file, bool eofAsZero)
{
    const int c = std::fgetc(file);
    if (c == EOF && eofAsZero && !std::ferror(file))
        return 0;
    return c;
}

namespace {

// Input bytes per read; their text goes to a buffer of about 1 MB.
constexpr std::size_t kBlockBytes = 160 * 1024;
constexpr int kEntriesPerLine = 12;
constexpr std::size_t kEntryChars = 6; // "0x%.2x, "
// Each entry is copied 8 bytes wide (a single store) and overlapped by the
// next, so the buffer keeps a little room beyond the longest text.
constexpr std::size_t kTextBytes = kBlockBytes * kEntryChars + kBlockBytes / kEntriesPerLine + 16;

struct EntryTable
{
    char text[256][8];

    EntryTable()
    {
        for (int byte = 0; byte < 256; ++byte)
            std::snprintf(text[byte], sizeof text[byte], "0x%.2x, ", byte);
    }
};

const EntryTable& Entries()
{
    static const EntryTable table;
    return table;
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string ArrayName(const char* path)
{
    const char* start = std::strrchr(path, '/');
    if (!start)
        start = std::strrchr(path, '\\');
    std::string name(start ? start + 1 : path);
    for (char& c : name)
        if (!IsAsciiLetterOrDigit(c))
            c = '_';
    return name;
}

// Appends the entries for count bytes at text and returns the new end.
// onLine counts the entries already on the current line, across calls: a
// line break goes before an entry only when a line is full, so the last
// line ends with ", " and no break.
char* FormatBytes(const unsigned char* bytes, std::size_t count, int& onLine, char* text)
{
    const auto& entries = Entries().text;
    std::size_t i = 0;
    while (i < count)
    {
        if (onLine == kEntriesPerLine)
        {
            *text++ = '\n';
            onLine = 0;
        }
        if (onLine == 0 && count - i >= kEntriesPerLine)
        {
            for (int k = 0; k < kEntriesPerLine; ++k)
                std::memcpy(text + k * kEntryChars, entries[bytes[i + k]], 8);
            text += kEntriesPerLine * kEntryChars;
            i += kEntriesPerLine;
            onLine = kEntriesPerLine;
            continue;
        }
        std::memcpy(text, entries[bytes[i]], 8);
        text += kEntryChars;
        ++i;
        ++onLine;
    }
    return text;
}

bool WriteAll(FILE* file, const char* data, std::size_t size)
{
    return std::fwrite(data, 1, size, file) == size;
}

// Writes the text for the bytes of input, whose path names the array;
// false when reading or writing failed.
bool WriteCData(FILE* input, const char* inputPath, FILE* output, bool makeConst, bool eofAsZero)
{
    const std::string head = std::string("static ") + (makeConst ? "const " : "") + "unsigned char " +
                             ArrayName(inputPath) + "[] = {\n";
    bool ok = WriteAll(output, head.data(), head.size());

    const std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockBytes]);
    const std::unique_ptr<char[]> text(new char[kTextBytes]);
    int onLine = 0;
    while (ok)
    {
        const std::size_t count = std::fread(block.get(), 1, kBlockBytes, input);
        if (count == 0)
            break;
        const char* end = FormatBytes(block.get(), count, onLine, text.get());
        ok = WriteAll(output, text.get(), end - text.get());
    }
    ok = ok && !std::ferror(input);

    if (ok && eofAsZero)
    {
        const unsigned char zero = 0;
        const char* end = FormatBytes(&zero, 1, onLine, text.get());
        ok = WriteAll(output, text.get(), end - text.get());
    }

    static const char tail[] = "\n};\n";
    return ok && WriteAll(output, tail, sizeof tail - 1);
}

} // namespace

// Paths go through the file-name conversion, which gives back the bytes of
// a name as the folder listing found them, whatever the locale: the C
// library's own (wxConvLibc) fails on every name beyond ASCII in the "C"
// locale. The array is named after those bytes, so its name does not change
// with the locale either.
bool FileUtilities::ConvertFileToCData(const wxString& inputFilename, const wxString& outputFilename,
                                       bool makeConst, bool eofAsZero)
{
    const wxCharBuffer inputPath = inputFilename.fn_str();
    const wxCharBuffer outputPath = outputFilename.fn_str();
    if (!inputPath.data() || !*inputPath.data())
        return false;

    FILE* input = std::fopen(inputPath.data(), "rb");
    if (!input)
        return false;
    FILE* output = outputPath.data() && *outputPath.data() ? std::fopen(outputPath.data(), "wb") : nullptr;
    if (!output)
    {
        std::fclose(input);
        return false;
    }

    bool ok = WriteCData(input, inputPath.data(), output, makeConst, eofAsZero);
    std::fclose(input);
    // Buffered text reaches the file only here, so this can fail too.
    if (std::fclose(output) != 0)
        ok = false;
    return ok;
}

bool FileUtilities::ConvertFileToCData(const wxString& inputFilename, FILE* output, bool makeConst, bool eofAsZero)
{
    const wxCharBuffer inputPath = inputFilename.fn_str();
    if (!output || !inputPath.data() || !*inputPath.data())
        return false;

    FILE* input = std::fopen(inputPath.data(), "rb");
    if (!input)
        return false;
    const bool ok = WriteCData(input, inputPath.data(), output, makeConst, eofAsZero);
    std::fclose(input);
    return ok;
}
