#ifndef TAVOLUX_SAFEFILE_H
#define TAVOLUX_SAFEFILE_H

#include <memory>

#include <wx/ffile.h>
#include <wx/string.h>

// Writes a file safely: into a new file beside the destination, which takes
// the destination's place only once everything is written. A failed write
// leaves an existing file as it was and nothing else behind. (wxTempFile
// deletes the old file before renaming, and keeps its temporary file when
// the rename fails.)
//
// A new file gets 0666 less the umask; a replaced file keeps its
// permissions. A symbolic link is written through, as an ordinary save
// would. Only what an ordinary save could overwrite is replaced: not a
// folder or a device, nor a file without write permission.
class tvSafeFileWriter
{
public:
    // Opens the new file: a C stream with a large buffer, since image
    // handlers write a few bytes at a time and libtiff seeks before every
    // strip. See IsOk.
    explicit tvSafeFileWriter(const wxString& destination);

    // Removes the new file unless Commit put it in place.
    ~tvSafeFileWriter();

    tvSafeFileWriter(const tvSafeFileWriter&) = delete;
    tvSafeFileWriter& operator=(const tvSafeFileWriter&) = delete;

    // False when the destination may not be replaced or no new file could
    // be made beside it.
    bool IsOk() const { return !m_temp.empty(); }

    // The new file's stream. A writer that opens files by name closes it
    // with CloseStream and writes to GetTempPath() instead.
    wxFFile& File() { return m_file; }
    const wxString& GetTempPath() const { return m_temp; }

    // Closes the stream; false when its buffer could not be written out.
    // (Unlike wxFFile::Close, never leaves behind a stream that the C
    // library has already freed.)
    bool CloseStream();

    // Closes the new file and renames it to the destination. False, with
    // the new file removed, when closing (writing out the buffer) or
    // renaming fails, or when the writer is not ok.
    bool Commit();

private:
    void Discard();

    wxString m_target;
    wxString m_temp;
    // The C library allocates a buffer of its own choosing (a few kilobytes)
    // unless given one; this one outlives the stream.
    std::unique_ptr<char[]> m_buffer;
    wxFFile m_file;
};

#endif
