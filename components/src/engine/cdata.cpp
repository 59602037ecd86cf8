#include "engine/cdata.h"

#include <cstring>
#include <memory>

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

} // namespace

std::string tvCDataArrayName(const char* path)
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

bool tvWriteCData(FILE* input, FILE* output, const std::string& name, bool makeConst, bool eofAsZero,
                  const tvTaskStage& stage, std::uint64_t totalBytes)
{
    const std::string head =
        std::string("static ") + (makeConst ? "const " : "") + "unsigned char " + name + "[] = {\n";
    bool ok = WriteAll(output, head.data(), head.size());

    const std::unique_ptr<unsigned char[]> block(new unsigned char[kBlockBytes]);
    const std::unique_ptr<char[]> text(new char[kTextBytes]);
    int onLine = 0;
    std::uint64_t done = 0;
    while (ok)
    {
        if (stage.IsCancelled())
            return false;
        const std::size_t count = std::fread(block.get(), 1, kBlockBytes, input);
        if (count == 0)
            break;
        done += count;
        if (totalBytes > 0)
            stage.SetProgress(static_cast<double>(done) / totalBytes);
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
