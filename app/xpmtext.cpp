#include "app/xpmtext.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "engine/filebytes.h"

namespace {

const char kXPMHeader[] = "/* XPM */";

bool IsWhiteSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' || byte == '\r';
}

// White space is the only control character that text holds; binary files
// hold NUL bytes and others soon enough.
bool HasOnlyTextControls(const std::string& bytes)
{
    for (const char byte : bytes)
        if (static_cast<unsigned char>(byte) < 0x20 && !IsWhiteSpace(byte))
            return false;
    return true;
}

bool StartsWithHeader(const std::string& bytes)
{
    size_t start = 0;
    while (start < bytes.size() && IsWhiteSpace(bytes[start]))
        ++start;
    return bytes.compare(start, std::strlen(kXPMHeader), kXPMHeader) == 0;
}

} // namespace

bool tvReadXPMText(const wxString& path, wxString& text)
{
    // Only regular files are read: a FIFO would wait for a writer, and a
    // device can have effects of its own. How large a file the editor takes
    // is the workspace's choice.
    tvFileBytes file;
    if (!file.ReadAll(path, std::numeric_limits<std::uint64_t>::max()))
        return false;
    const std::string bytes(reinterpret_cast<const char*>(file.View().data), file.View().size);

    if (!StartsWithHeader(bytes) || !HasOnlyTextControls(bytes))
        return false;
    // Invalid UTF-8 gives an empty string; the header makes valid text non-empty.
    const wxString decoded = wxString::FromUTF8(bytes.data(), bytes.size());
    if (decoded.empty())
        return false;
    text = decoded;
    return true;
}
