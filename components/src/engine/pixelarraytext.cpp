#include "engine/pixelarraytext.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstring>
#include <memory>

#include <wx/filename.h>

namespace {

// Text is written in pieces of about this many bytes.
constexpr std::size_t kChunk = 1 << 20;

const char* const kKeywords[] = {
    // C, to C23.
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128", "_Decimal32", "_Decimal64",
    "_Generic", "_Imaginary", "_Noreturn", "_Static_assert", "_Thread_local", "alignas", "alignof", "auto", "bool",
    "break", "case", "char", "const", "constexpr", "continue", "default", "do", "double", "else", "enum", "extern",
    "false", "float", "for", "goto", "if", "inline", "int", "long", "nullptr", "register", "restrict", "return",
    "short", "signed", "sizeof", "static", "static_assert", "struct", "switch", "thread_local", "true", "typedef",
    "typeof", "typeof_unqual", "union", "unsigned", "void", "volatile", "while",
    // C++, for a header included there.
    "and", "and_eq", "asm", "bitand", "bitor", "catch", "char16_t", "char32_t", "char8_t", "class", "co_await",
    "co_return", "co_yield", "compl", "concept", "const_cast", "consteval", "constinit", "decltype", "delete",
    "dynamic_cast", "explicit", "export", "friend", "mutable", "namespace", "new", "noexcept", "not", "not_eq",
    "operator", "or", "or_eq", "private", "protected", "public", "reinterpret_cast", "requires", "static_cast",
    "template", "this", "throw", "try", "typeid", "typename", "using", "virtual", "wchar_t", "xor", "xor_eq"};

bool IsIdentifierByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Number(std::uint64_t value)
{
    return std::to_string(value);
}

// What the data holds, for the comment above it.
std::string Description(const tvPixelArray& array)
{
    const tvPixelFormatSpec& spec = array.spec;
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const char* const endian = spec.byteOrder == tvByteOrder::Little ? "little-endian" : "big-endian";
    std::string text = std::to_string(array.width) + "x" + std::to_string(array.height) + " pixels, " + traits.name;
    if (traits.wordBytes > 0)
        text += std::string(" ") + endian;
    if (traits.bitsPerPixel < 8)
        text += tvEffectiveBitOrder(spec) == tvBitOrder::MsbFirst ? ", most significant bit first"
                                                                  : ", least significant bit first";
    if (spec.layout == tvPixelLayout::VerticalPages)
        text +=
            ", in pages of 8 rows: a byte is a column of 8 pixels, pages of " + Number(array.layout.stride) + " bytes";
    else
        text += ", rows of " + Number(array.layout.stride) + " bytes";
    if (spec.format == tvPixelFormat::RGB565A8)
        text += ", then an alpha plane of rows of " + Number(array.layout.alphaStride) + " bytes";
    if (traits.indexed)
        text += "; a palette of " + std::to_string(array.paletteEntries) + " " + tvTraitsOf(spec.paletteFormat).name +
                " " + endian + " entries";
    if (spec.compression == tvPixelCompression::Rle)
        text += "; RLE compressed, in units of " + std::to_string(array.rleUnit) + " bytes";
    else if (spec.compression == tvPixelCompression::Lz4)
        text += "; LZ4 compressed (block format)";
    if (spec.words)
        text += "; each element holds the bytes of a pixel as a little-endian processor reads them";
    return text;
}

// The #define lines of the constants.
std::string Constants(const tvPixelArray& array, const std::string& name)
{
    const tvPixelFormatSpec& spec = array.spec;
    const tvPixelFormatTraits& traits = tvTraitsOf(spec.format);
    const std::string prefix = "#define " + Upper(name) + "_";
    std::string text;
    text += prefix + "WIDTH " + std::to_string(array.width) + "\n";
    text += prefix + "HEIGHT " + std::to_string(array.height) + "\n";
    text += prefix + "FORMAT \"" + traits.name + "\"\n";
    text += prefix + "BITS_PER_PIXEL " + std::to_string(traits.bitsPerPixel) + "\n";
    if (traits.wordBytes > 0 || traits.indexed)
        text += prefix + "BIG_ENDIAN " + std::string(spec.byteOrder == tvByteOrder::Big ? "1" : "0") + "\n";
    if (traits.bitsPerPixel < 8)
        text +=
            prefix + "LSB_FIRST " + std::string(tvEffectiveBitOrder(spec) == tvBitOrder::LsbFirst ? "1" : "0") + "\n";
    text += prefix + "STRIDE " + Number(array.layout.stride) + "\n";
    if (spec.layout == tvPixelLayout::VerticalPages)
        text += prefix + "PAGES " + Number(array.layout.rows) + "\n";
    if (spec.format == tvPixelFormat::RGB565A8)
    {
        text += prefix + "ALPHA_OFFSET " + Number(array.layout.alphaOffset) + "\n";
        text += prefix + "ALPHA_STRIDE " + Number(array.layout.alphaStride) + "\n";
    }
    if (spec.compression != tvPixelCompression::None)
    {
        text += prefix + "COMPRESSION \"" + (spec.compression == tvPixelCompression::Rle ? "rle" : "lz4") + "\"\n";
        text += prefix + "DECOMPRESSED_SIZE " + Number(array.layout.dataBytes) + "\n";
        if (spec.compression == tvPixelCompression::Rle)
            text += prefix + "RLE_UNIT " + std::to_string(array.rleUnit) + "\n";
    }
    text += prefix + "SIZE " + Number(array.data.size()) + "\n";
    if (traits.indexed)
    {
        text += prefix + "PALETTE_FORMAT \"" + std::string(tvTraitsOf(spec.paletteFormat).name) + "\"\n";
        text += prefix + "PALETTE_ENTRIES " + std::to_string(array.paletteEntries) + "\n";
        text += prefix + "PALETTE_SIZE " + Number(array.palette.size()) + "\n";
    }
    return text;
}

// The element type and count of the data array.
struct Element
{
    const char* type;
    int bytes;
};

Element DataElement(const tvPixelArray& array)
{
    if (!array.spec.words)
        return {"uint8_t", 1};
    return tvTraitsOf(array.spec.format).wordBytes == 2 ? Element{"uint16_t", 2} : Element{"uint32_t", 4};
}

std::string Declarator(const std::string& type, const std::string& name, const std::string& length,
                       const std::string& attribute)
{
    return "const " + type + " " + name + "[" + length + "]" + (attribute.empty() ? "" : " " + attribute);
}

std::string DataDeclarator(const tvPixelArray& array, const std::string& name)
{
    const Element element = DataElement(array);
    const std::string size = Upper(name) + "_SIZE";
    return Declarator(element.type, name, element.bytes == 1 ? size : size + " / " + std::to_string(element.bytes),
                      array.spec.attribute);
}

std::string PaletteDeclarator(const tvPixelArray& array, const std::string& name)
{
    return Declarator("uint8_t", name + "_palette", Upper(name) + "_PALETTE_SIZE", array.spec.attribute);
}

bool WriteText(std::FILE* file, const char* text, std::size_t size)
{
    return std::fwrite(text, 1, size, file) == size;
}

bool WriteText(std::FILE* file, const std::string& text)
{
    return WriteText(file, text.data(), text.size());
}

// The elements of an array, a line of perLine at a time, each line
// indented and each element followed by a comma.
class ElementWriter
{
public:
    ElementWriter(std::FILE* file, int elementBytes, int perLine)
        : m_file(file),
          m_bytes(elementBytes),
          m_perLine(perLine > 0 ? perLine : 96 / (4 + 2 * elementBytes)),
          m_buffer(new char[kChunk + kLongestLine])
    {}

    bool Write(const std::vector<std::uint8_t>& data, const tvTaskStage& stage)
    {
        const std::size_t count = data.size() / m_bytes;
        char* const start = m_buffer.get();
        char* out = start;
        for (std::size_t index = 0; index < count; index += m_perLine)
        {
            const std::size_t onLine = std::min<std::size_t>(m_perLine, count - index);
            out = Line(data.data() + index * m_bytes, onLine, out);
            if (out - start >= static_cast<std::ptrdiff_t>(kChunk))
            {
                if (stage.IsCancelled() || !WriteText(m_file, start, out - start))
                    return false;
                stage.SetProgress(static_cast<double>(index) / count);
                out = start;
            }
        }
        return WriteText(m_file, start, out - start);
    }

private:
    // 4 spaces, then at most 1024 elements of "0x" and 8 digits, ", ".
    static constexpr std::size_t kLongestLine = 4 + 1024 * 12 + 16;

    // "0xNN, " for each byte, and a byte's two digits.
    struct Table
    {
        char entry[256][8];
        char digits[256][2];

        Table()
        {
            static const char kHex[] = "0123456789abcdef";
            for (int byte = 0; byte < 256; ++byte)
            {
                const char text[8] = {'0', 'x', kHex[byte >> 4], kHex[byte & 15], ',', ' ', 0, 0};
                std::memcpy(entry[byte], text, 8);
                digits[byte][0] = kHex[byte >> 4];
                digits[byte][1] = kHex[byte & 15];
            }
        }
    };

    static const Table& Digits()
    {
        static const Table table;
        return table;
    }

    // One line of count elements at out; the new end.
    char* Line(const std::uint8_t* elements, std::size_t count, char* out) const
    {
        const Table& table = Digits();
        std::memcpy(out, "    ", 4);
        out += 4;
        if (m_bytes == 1)
        {
            // Each entry copied 8 bytes wide, the next one overwriting the
            // last two.
            for (std::size_t index = 0; index < count; ++index, out += 6)
                std::memcpy(out, table.entry[elements[index]], 8);
        }
        else
        {
            for (std::size_t index = 0; index < count; ++index, elements += m_bytes)
            {
                *out++ = '0';
                *out++ = 'x';
                // Elements are read little-endian: the most significant
                // byte is the last.
                for (int byte = m_bytes - 1; byte >= 0; --byte, out += 2)
                    std::memcpy(out, table.digits[elements[byte]], 2);
                *out++ = ',';
                *out++ = ' ';
            }
        }
        out[-1] = '\n';
        return out;
    }

    std::FILE* m_file;
    int m_bytes;
    int m_perLine;
    std::unique_ptr<char[]> m_buffer;
};

bool WriteSource(std::FILE* file, const tvPixelArray& array, const std::string& name, const tvTaskStage& stage)
{
    std::string head =
        "/* " + name + ": " + Description(array) + ". */\n\n#include <stdint.h>\n\n" + Constants(array, name) + "\n";
    if (!array.palette.empty())
    {
        head += PaletteDeclarator(array, name) + " = {\n";
        if (!WriteText(file, head) || !ElementWriter(file, 1, array.spec.perLine).Write(array.palette, stage))
            return false;
        head = "};\n\n";
    }
    head += DataDeclarator(array, name) + " = {\n";
    if (!WriteText(file, head) ||
        !ElementWriter(file, DataElement(array).bytes, array.spec.perLine).Write(array.data, stage))
        return false;
    return WriteText(file, "};\n");
}

bool WriteHeader(std::FILE* file, const tvPixelArray& array, const std::string& name)
{
    const std::string guard = Upper(name) + "_PIXELS_H";
    std::string text = "/* " + name + ": " + Description(array) + ". */\n\n#ifndef " + guard + "\n#define " + guard +
                       "\n\n#include <stdint.h>\n\n" + Constants(array, name) +
                       "\n#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n";
    if (!array.palette.empty())
        text += "extern " + PaletteDeclarator(array, name) + ";\n";
    text += "extern " + DataDeclarator(array, name) + ";\n\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n";
    return WriteText(file, text);
}

bool WriteBinary(std::FILE* file, const tvPixelArray& array)
{
    return std::fwrite(array.palette.data(), 1, array.palette.size(), file) == array.palette.size() &&
           std::fwrite(array.data.data(), 1, array.data.size(), file) == array.data.size();
}

} // namespace

bool tvPixelArrayOutputOf(const wxString& typeName, tvPixelArrayOutput& output)
{
    if (typeName == wxS("PIXELS"))
        output = tvPixelArrayOutput::Source;
    else if (typeName == wxS("PIXELS_H"))
        output = tvPixelArrayOutput::Header;
    else if (typeName == wxS("PIXELS_BIN"))
        output = tvPixelArrayOutput::Binary;
    else
        return false;
    return true;
}

std::string tvPixelArrayIdentifier(const std::string& text)
{
    std::string name = text;
    for (char& c : name)
        if (!IsIdentifierByte(c))
            c = '_';
    if (name.empty())
        return "image";
    if (name[0] >= '0' && name[0] <= '9')
        name = "image_" + name;
    for (const char* keyword : kKeywords)
        if (name == keyword)
            return name + "_";
    return name;
}

std::string tvPixelArrayName(const tvPixelFormatSpec& spec, const wxString& source)
{
    if (!spec.name.empty())
        return tvPixelArrayIdentifier(spec.name);
    wxString stem;
    wxFileName::SplitPath(source, nullptr, &stem, nullptr, wxPATH_UNIX);
    return tvPixelArrayIdentifier(std::string(stem.utf8_str()));
}

bool tvWritePixelArray(std::FILE* file, const tvPixelArray& array, tvPixelArrayOutput output, const std::string& name,
                       const tvTaskStage& stage)
{
    bool written = false;
    switch (output)
    {
    case tvPixelArrayOutput::Source: written = WriteSource(file, array, name, stage); break;
    case tvPixelArrayOutput::Header: written = WriteHeader(file, array, name); break;
    case tvPixelArrayOutput::Binary: written = WriteBinary(file, array); break;
    }
    if (!written || stage.IsCancelled())
        return false;
    stage.SetProgress(1);
    return true;
}
