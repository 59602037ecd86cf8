#ifndef TAVOLUX_HTMLFILTERENCRYPTED_H
#define TAVOLUX_HTMLFILTERENCRYPTED_H

#include <cstddef>
#include <string>

#include <wx/html/htmlfilt.h>

// Reads help pages with the extension "hte", stored scrambled so that they
// are not casually read or edited outside the help viewer. This keeps out
// the curious, not a determined reader: the key is in the program.
//
// Stored form (numbers little-endian):
//   offset  0   4 bytes  "TVHE"
//           4   1 byte   version, 1
//           5   4 bytes  seed
//           9   4 bytes  length n of the page, at most MaxPageSize
//          13   4 bytes  CRC-32 of the page (IEEE, as zlib's crc32)
//          17   n bytes  the page, each byte XORed with a keystream byte
// and nothing after. Keystream: state starts as seed XOR 0x7A3B9C5D (or
// 0x7A3B9C5D itself when that is 0); before each byte, state ^= state << 13,
// state ^= state >> 17, state ^= state << 5 (32-bit xorshift); the byte is
// state >> 24.
//
// The page is HTML in the encoding its <meta> charset names, else UTF-8,
// else Latin-1. Pages are made with Encrypt/EncryptFile or the tavolux-hte
// tool. Install the filter with wxHtmlWindow::AddFilter(new
// wxHtmlFilterEncrypted), which takes ownership.
class wxHtmlFilterEncrypted : public wxHtmlFilter
{
public:
    static const size_t HeaderSize = 17;
    static const size_t MaxPageSize = 64 * 1024 * 1024;

    // Whether the file's location ends in ".hte" (any case).
    bool CanRead(const wxFSFile& file) const override;
    // The page as text (never empty: an empty page gives an empty
    // document); for a damaged file, a short page saying so.
    wxString ReadFile(const wxFSFile& file) const override;

    // The stored form of a page. Without a seed, one derived from the page:
    // the same page always gives the same file.
    static std::string Encrypt(const std::string& page);
    static std::string Encrypt(const std::string& page, wxUint32 seed);
    // Recovers the page; false when stored is not in the form above or its
    // checksum differs.
    static bool Decrypt(const std::string& stored, std::string& page);
    // The seed a stored page was written with (0 when too short).
    static wxUint32 GetSeed(const std::string& stored);

    // The page's bytes as text, by the encoding rule above.
    static wxString PageToText(const std::string& page);

    // File to file; false when reading, decoding or writing fails.
    static bool EncryptFile(const wxString& pageFile, const wxString& storedFile);
    static bool DecryptFile(const wxString& storedFile, const wxString& pageFile);
};

#endif
