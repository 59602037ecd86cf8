#include "uiutils/htmlfilterencrypted.h"

#include <wx/ffile.h>
#include <wx/filesys.h>
#include <wx/html/htmlpars.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/stream.h>
#include <wx/translation.h>

#include "engine/safefile.h"

namespace {

const char kMagic[] = {'T', 'V', 'H', 'E'};
const unsigned char kVersion = 1;
const wxUint32 kKey = 0x7A3B9C5D;

wxUint32 Crc32(const std::string& bytes)
{
    wxUint32 crc = 0xFFFFFFFF;
    for (unsigned char byte : bytes)
    {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

class Keystream
{
public:
    explicit Keystream(wxUint32 seed) : m_state(seed ^ kKey)
    {
        if (m_state == 0)
            m_state = kKey;
    }

    unsigned char Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<unsigned char>(m_state >> 24);
    }

private:
    wxUint32 m_state;
};

void Put32(std::string& out, wxUint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

wxUint32 Get32(const std::string& in, size_t offset)
{
    wxUint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(in[offset + i]);
    return value;
}

// Reads at most limit + 1 bytes, so that an oversized input shows.
bool ReadStream(wxInputStream& stream, size_t limit, std::string& bytes)
{
    bytes.clear();
    char buffer[16384];
    while (bytes.size() <= limit)
    {
        stream.Read(buffer, sizeof buffer);
        const size_t count = stream.LastRead();
        bytes.append(buffer, count);
        if (count == 0 || stream.GetLastError() != wxSTREAM_NO_ERROR)
            return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
    }
    return true;
}

bool ReadWholeFile(const wxString& path, size_t limit, std::string& bytes)
{
    wxFFile file(path, wxS("rb"));
    if (!file.IsOpened())
        return false;
    bytes.clear();
    char buffer[16384];
    for (;;)
    {
        const size_t count = file.Read(buffer, sizeof buffer);
        if (file.Error() || bytes.size() + count > limit)
            return false;
        bytes.append(buffer, count);
        if (count < sizeof buffer)
            return true;
    }
}

bool WriteWholeFile(const wxString& path, const std::string& bytes)
{
    tvSafeFileWriter writer(path);
    return writer.IsOk() && writer.File().Write(bytes.data(), bytes.size()) == bytes.size() && writer.Commit();
}

} // namespace

bool wxHtmlFilterEncrypted::CanRead(const wxFSFile& file) const
{
    const wxString location = file.GetLocation();
    const int dot = location.Find('.', true);
    if (dot == wxNOT_FOUND)
        return false;
    const wxString extension = location.Mid(dot + 1);
    return extension.IsSameAs(wxS("hte"), false);
}

wxString wxHtmlFilterEncrypted::ReadFile(const wxFSFile& file) const
{
    std::string stored;
    std::string page;
    wxInputStream* stream = file.GetStream();
    // An empty result would send the viewer to its plain filter, which
    // reads on from where this one stopped and shows whatever it finds.
    if (stream && ReadStream(*stream, HeaderSize + MaxPageSize, stored) && Decrypt(stored, page))
    {
        const wxString text = PageToText(page);
        return text.empty() ? wxString(wxS("<html><body></body></html>")) : text;
    }

    wxString message = _("This help page is damaged and cannot be shown.");
    message.Replace(wxS("&"), wxS("&amp;"));
    message.Replace(wxS("<"), wxS("&lt;"));
    return wxS("<html><body><p>") + message + wxS("</p></body></html>");
}

std::string wxHtmlFilterEncrypted::Encrypt(const std::string& page)
{
    return Encrypt(page, Crc32(page));
}

std::string wxHtmlFilterEncrypted::Encrypt(const std::string& page, wxUint32 seed)
{
    std::string stored(kMagic, sizeof kMagic);
    stored += static_cast<char>(kVersion);
    Put32(stored, seed);
    Put32(stored, static_cast<wxUint32>(page.size()));
    Put32(stored, Crc32(page));
    Keystream keystream(seed);
    stored.reserve(HeaderSize + page.size());
    for (char byte : page)
        stored += static_cast<char>(static_cast<unsigned char>(byte) ^ keystream.Next());
    return stored;
}

bool wxHtmlFilterEncrypted::Decrypt(const std::string& stored, std::string& page)
{
    if (stored.size() < HeaderSize || stored.compare(0, sizeof kMagic, kMagic, sizeof kMagic) != 0 ||
        static_cast<unsigned char>(stored[4]) != kVersion)
        return false;
    const wxUint32 length = Get32(stored, 9);
    if (length > MaxPageSize || stored.size() - HeaderSize != length)
        return false;

    Keystream keystream(Get32(stored, 5));
    std::string result(length, '\0');
    for (size_t i = 0; i < length; ++i)
        result[i] = static_cast<char>(static_cast<unsigned char>(stored[HeaderSize + i]) ^ keystream.Next());
    if (Crc32(result) != Get32(stored, 13))
        return false;
    page.swap(result);
    return true;
}

wxUint32 wxHtmlFilterEncrypted::GetSeed(const std::string& stored)
{
    return stored.size() < HeaderSize ? 0 : Get32(stored, 5);
}

wxString wxHtmlFilterEncrypted::PageToText(const std::string& page)
{
    const wxString latin1(page.data(), wxConvISO8859_1, page.size());
    const wxString charset = wxHtmlParser::ExtractCharsetInformation(latin1);
    if (!charset.empty())
    {
        wxCSConv conv(charset);
        if (conv.IsOk())
        {
            const wxString text(page.data(), conv, page.size());
            if (!text.empty() || page.empty())
                return text;
        }
    }
    const wxString utf8 = wxString::FromUTF8(page.data(), page.size());
    if (!utf8.empty() || page.empty())
        return utf8;
    return latin1;
}

bool wxHtmlFilterEncrypted::EncryptFile(const wxString& pageFile, const wxString& storedFile)
{
    wxLogNull noLog;
    std::string page;
    return ReadWholeFile(pageFile, MaxPageSize, page) && WriteWholeFile(storedFile, Encrypt(page));
}

bool wxHtmlFilterEncrypted::DecryptFile(const wxString& storedFile, const wxString& pageFile)
{
    wxLogNull noLog;
    std::string stored;
    std::string page;
    return ReadWholeFile(storedFile, HeaderSize + MaxPageSize, stored) && Decrypt(stored, page) &&
           WriteWholeFile(pageFile, page);
}
