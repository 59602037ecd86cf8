/*
 * Reads whole byte buffers from a stream, a wxFileSystem location or a local file, turns them into
 * images or text, and writes them to local files. It also registers bytes or pictures in the
 * toolkit's in-memory file system. ReadAll is the reader all the others share. It reserves no more
 * than a bounded amount up front, whatever length the stream claims, and then reads chunk by chunk
 * until end or error. The text decoders stop at the first NUL. The memory-file helpers install the
 * memory handler when none is present and remove an existing name before adding it.
 */
#include "datautils/resourceio.h"

#include <cstring>
#include <memory>

#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/mstream.h>
#include <wx/strconv.h>
#include <wx/wfstream.h>

namespace ResourceIO {

namespace {

// Sizes of archive members come from the archive itself; a damaged one must
// not make us reserve gigabytes up front.
const wxFileOffset kMaxReserve = 16 * 1024 * 1024;

// The number of bytes before the first zero byte, or the whole length when there is none. An empty
// buffer returns early, because memchr must not be given a null pointer even for zero bytes.
size_t LengthBeforeNul(const wxMemoryBuffer& bytes)
{
    if (bytes.GetDataLen() == 0)
        return 0;
    const char* data = static_cast<const char*>(bytes.GetData());
    const void* nul = std::memchr(data, 0, bytes.GetDataLen());
    return nul ? static_cast<const char*>(nul) - data : bytes.GetDataLen();
}

// Asks whether any handler claims a sample memory path, so the handler is added only once however
// often this runs.
void EnsureMemoryHandler()
{
    if (!wxFileSystem::HasHandlerForPath(wxS("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
}

bool MemoryFileExists(const wxString& name)
{
    wxFileSystem fileSystem;
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(wxS("memory:") + name, wxFS_READ));
    return file != nullptr;
}

// wxBITMAP_TYPE_ANY is refused because saving needs a definite format, and FindHandler checks that
// a writer for the type is registered. The stream is copied straight into the buffer's storage,
// and UngetWriteBuf then sets its length.
bool SaveImage(const wxImage& image, int bitmapType, wxMemoryBuffer& bytes)
{
    if (bitmapType == wxBITMAP_TYPE_ANY || !wxImage::FindHandler(static_cast<wxBitmapType>(bitmapType)))
        return false;
    wxMemoryOutputStream out;
    if (!image.SaveFile(out, static_cast<wxBitmapType>(bitmapType)))
        return false;
    const size_t size = out.GetLength();
    out.CopyTo(bytes.GetWriteBuf(size), size);
    bytes.UngetWriteBuf(size);
    return true;
}

} // namespace

wxMemoryBuffer ReadAll(wxInputStream& stream)
{
    wxMemoryBuffer bytes;
    const wxFileOffset size = stream.GetLength();
    // A length of 0 or less (unknown) reserves nothing. A member that claims 100 MB reserves only
    // 16 MB plus one byte, and the buffer grows as chunks are appended.
    if (size > 0)
        bytes.SetBufSize(static_cast<size_t>(size < kMaxReserve ? size : kMaxReserve) + 1);

    char chunk[65536];
    for (;;)
    {
        stream.Read(chunk, sizeof(chunk));
        const size_t count = stream.LastRead();
        if (count > 0)
            bytes.AppendData(chunk, count);
        // The bytes of a read that ended in an error are kept before stopping.
        if (count == 0 || !stream.IsOk())
            break;
    }
    return bytes;
}

// A read error after a successful open still returns true, with the partial bytes.
bool ReadLocation(wxFileSystem& fileSystem, const wxString& location, wxMemoryBuffer& bytes)
{
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(location, wxFS_READ));
    if (!file || !file->GetStream())
        return false;
    bytes = ReadAll(*file->GetStream());
    return true;
}

wxMemoryBuffer ReadLocalFile(const wxString& path)
{
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return wxMemoryBuffer();
    return ReadAll(stream);
}

// Empty input returns an invalid image without calling a loader; index -1 asks the loader for its
// default image.
wxImage ImageFromBytes(const wxMemoryBuffer& bytes, int bitmapType)
{
    wxImage image;
    if (bytes.GetDataLen() == 0)
        return image;
    wxMemoryInputStream stream(bytes.GetData(), bytes.GetDataLen());
    image.LoadFile(stream, static_cast<wxBitmapType>(bitmapType), -1);
    return image;
}

wxString Latin1Text(const wxMemoryBuffer& bytes)
{
    if (LengthBeforeNul(bytes) == 0)
        return wxString();
    return wxString(static_cast<const char*>(bytes.GetData()), wxConvISO8859_1, LengthBeforeNul(bytes));
}

wxString Utf8Text(const wxMemoryBuffer& bytes)
{
    if (LengthBeforeNul(bytes) == 0)
        return wxString();
    return wxString::FromUTF8(static_cast<const char*>(bytes.GetData()), LengthBeforeNul(bytes));
}

bool WriteLocalFile(const wxString& path, const wxMemoryBuffer& bytes)
{
    wxFileOutputStream out(path);
    if (!out.IsOk())
        return false;
    if (bytes.GetDataLen() > 0)
        out.Write(bytes.GetData(), bytes.GetDataLen());
    // Close is checked as well, since a failed flush would otherwise leave a short file while true
    // was returned.
    return out.IsOk() && out.Close();
}

void AddMemoryFile(const wxString& name, const void* data, size_t size)
{
    EnsureMemoryHandler();
    if (MemoryFileExists(name))
        wxMemoryFSHandler::RemoveFile(name);
    wxMemoryFSHandler::AddFile(name, data, size);
}

void AddMemoryImage(const wxString& name, const wxImage& image, int bitmapType)
{
    if (!image.IsOk())
        return;
    wxMemoryBuffer bytes;
    // Tried in order: the requested type, then PNG, then BMP; if all three fail, nothing is added.
    if (SaveImage(image, bitmapType, bytes) || SaveImage(image, wxBITMAP_TYPE_PNG, bytes) ||
        SaveImage(image, wxBITMAP_TYPE_BMP, bytes))
        AddMemoryFile(name, bytes.GetData(), bytes.GetDataLen());
}

} // namespace ResourceIO
