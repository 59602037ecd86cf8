#ifndef TAVOLUX_RESOURCETESTING_H
#define TAVOLUX_RESOURCETESTING_H

// Helpers for tests of the resource loaders: archives written at test time,
// small pictures as bytes, a log that records instead of showing, and a
// fixture with a resources folder of its own.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "support/logcapture.h"
#include "support/testenv.h"

// Archive members: name inside the archive and exact bytes.
using ZipMembers = std::vector<std::pair<std::string, std::string>>;

// Writes a ZIP archive, creating its folder; false on failure.
inline bool WriteZip(const wxString& path, const ZipMembers& members)
{
    wxFileName::Mkdir(wxPathOnly(path), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    for (const auto& member : members)
    {
        if (!zip.PutNextEntry(wxString::FromUTF8(member.first)))
            return false;
        zip.Write(member.second.data(), member.second.size());
    }
    return zip.Close() && file.Close();
}

// A BMP picture (a format the toolkit always reads) of one colour.
inline std::string BmpBytes(int width, int height, unsigned char red = 200, unsigned char green = 40,
                            unsigned char blue = 90)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), red, green, blue);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_BMP);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(&bytes[0], bytes.size());
    return bytes;
}

// The bytes at a virtual file system location; "<missing>" if it does not open.
inline std::string ReadLocation(const wxString& location)
{
    wxFileSystem fileSystem;
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
    if (!file)
        return "<missing>";
    std::string bytes;
    char chunk[4096];
    wxInputStream* stream = file->GetStream();
    while (stream->Read(chunk, sizeof(chunk)).LastRead() > 0)
        bytes.append(chunk, stream->LastRead());
    return bytes;
}

// What a picture loader gives for a name, once UsePictureSources() has set
// up the folder: a target that holds a 7 by 7 picture beforehand when preset
// is true; the result and the target's size afterwards.
struct PictureLookupCase
{
    const char* name;
    bool preset;
    bool expected;
    wxSize size;
    const char* why;
};

inline const PictureLookupCase kPictureLookupCases[] = {
    {"pic.bmp", false, true, wxSize(4, 3), "the member wins over the loose file"},
    {"pic.bmp", true, true, wxSize(4, 3), "the member replaces a valid target"},
    {"only-loose.bmp", false, true, wxSize(6, 2), "no member: the loose file"},
    {"junk.bmp", false, true, wxSize(2, 6), "a member that is no picture: the loose file"},
    {"nowhere.bmp", true, true, wxSize(7, 7), "found nowhere: a valid target stays"},
    {"nowhere.bmp", false, false, wxSize(0, 0), "found nowhere"},
};

// What LoadTextResource gives for a name: the result, and the text, which
// held kTextBefore beforehand.
struct TextLookupCase
{
    const char* name;
    bool expected;
    wxString text;
};

inline const wxString kTextBefore = wxS("before");

template <class Resources>
void ExpectTextLookups(Resources& resources, const std::vector<TextLookupCase>& cases)
{
    for (const TextLookupCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        wxString text = kTextBefore;
        EXPECT_EQ(resources.LoadTextResource(text, c.name), c.expected);
        EXPECT_EQ(text, c.text);
    }
}

// A resources folder of the test's own: an archive, loose files beside it.
class ResourceFolderTest : public ::testing::Test
{
protected:
    // New folders are named after prefix; the archive in them is archive.
    ResourceFolderTest(const wxString& prefix, const wxString& archive) : m_prefix(prefix), m_archive(archive) {}

    // Points the code under test at dir.
    virtual void OpenFolder() = 0;

    // A new folder holding the archive with these members, then opened.
    void UseArchive(const ZipMembers& members)
    {
        dir = MakeTestDir(m_prefix);
        ASSERT_FALSE(dir.empty());
        ASSERT_TRUE(WriteZip(dir + wxS("/") + m_archive, members));
        OpenFolder();
    }

    void AddLooseFile(const wxString& name, const std::string& bytes)
    {
        ASSERT_TRUE(WriteTextFile(dir + wxS("/") + name, bytes));
    }

    // The members and loose files kPictureLookupCases are about.
    void UsePictureSources()
    {
        ASSERT_NO_FATAL_FAILURE(UseArchive({{"pic.bmp", BmpBytes(4, 3)}, {"junk.bmp", "not a picture"}}));
        AddLooseFile(wxS("pic.bmp"), BmpBytes(5, 5));
        AddLooseFile(wxS("only-loose.bmp"), BmpBytes(6, 2));
        AddLooseFile(wxS("junk.bmp"), BmpBytes(2, 6));
    }

    // CopyTextResourceToFile copies archive members byte for byte and
    // nothing else: no loose file, no file where the copy failed, no message.
    template <class Resources>
    void ExpectCopiesMembersOnly(Resources& resources)
    {
        const std::string bytes("line\r\n\0\xff\xc3\xa9 end", 14);
        ASSERT_NO_FATAL_FAILURE(UseArchive({{"data.bin", bytes}}));
        AddLooseFile(wxS("loose-only.txt"), "loose");
        LogCapture log;

        const wxString copy = dir + wxS("/copy.bin");
        ASSERT_TRUE(resources.CopyTextResourceToFile(wxS("data.bin"), copy));
        EXPECT_EQ(ReadTextFile(copy), bytes);

        const wxString notCopied = dir + wxS("/not-copied.txt");
        EXPECT_FALSE(resources.CopyTextResourceToFile(wxS("loose-only.txt"), notCopied));
        EXPECT_FALSE(wxFileExists(notCopied));

        EXPECT_FALSE(resources.CopyTextResourceToFile(wxS("data.bin"), dir + wxS("/no such folder/copy.bin")));
        EXPECT_TRUE(log.Shown().empty());
    }

    wxString dir;

private:
    wxString m_prefix;
    wxString m_archive;
};

#endif
