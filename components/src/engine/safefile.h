#ifndef TAVOLUX_ENGINE_SAFEFILE_H
#define TAVOLUX_ENGINE_SAFEFILE_H

#include <memory>

#include <wx/ffile.h>
#include <wx/string.h>

// Writes a file safely: into a new file beside the destination, which takes
// the destination's place only once everything is written. A failed write
// leaves an existing file as it was and nothing else behind. (wxTempFile
// deletes the old file before renaming, and keeps its temporary file when
// the rename fails.)
//
// Where the file system allows it (O_TMPFILE on Linux), the new file has no
// name until Commit, so even a process killed while writing leaves nothing
// behind. Elsewhere it has a hidden name beside the destination, which only
// such a kill leaves.
//
// A new file gets 0666 less the umask; a replaced file keeps its
// permissions. Only what an ordinary save could overwrite is replaced: not a
// folder or a device, nor a file without write permission. A symbolic link
// at the destination is written through or refused, as the caller chooses.
class tvSafeFileWriter
{
public:
    enum class Links
    {
        // The file a link points to is replaced, as an editor saves the file
        // the user opened: for the XPM text and the settings.
        Follow,
        // A link (to any file, or dangling) is refused and nothing is
        // written: for names the program makes up, where a link planted
        // beside the pictures would send the output to a file elsewhere.
        // The link is looked for just before the new file takes the name,
        // which replaces the name itself, never what a link points to.
        Refuse
    };

    enum class TempFile
    {
        // Unnamed where the file system allows it, else named.
        UnnamedWhereSupported,
        // Always under a hidden name, as where unnamed files are unsupported.
        Named
    };

    // Opens the new file: a C stream with a large buffer, since image
    // handlers write a few bytes at a time and libtiff seeks before every
    // strip. See IsOk.
    explicit tvSafeFileWriter(const wxString& destination, Links links = Links::Follow,
                              TempFile kind = TempFile::UnnamedWhereSupported);

    // Removes the new file unless Commit put it in place.
    ~tvSafeFileWriter();

    tvSafeFileWriter(const tvSafeFileWriter&) = delete;
    tvSafeFileWriter& operator=(const tvSafeFileWriter&) = delete;

    // False when the destination may not be replaced or no new file could
    // be made beside it, and once Commit has run.
    bool IsOk() const { return m_pending; }

    // The new file's stream; writers that want a C stream take File().fp().
    wxFFile& File() { return m_file; }

    // Closes the new file and puts it in the destination's place. False,
    // with the new file removed, when closing (writing out the buffer) or
    // naming fails, or when the writer is not ok.
    bool Commit();

    // Whether the writer failed because the destination is a symbolic link
    // (Links::Refuse only), when it opened or at Commit.
    bool RefusedLink() const { return m_refusedLink; }

private:
    // Closes the stream; false when its buffer could not be written out.
    // (Unlike wxFFile::Close, never leaves behind a stream that the C
    // library has already freed.)
    bool CloseStream();
    bool CommitUnnamed();
    // Refuses a link that has taken the destination's name meanwhile.
    bool CheckNotLink();
    void Discard();

    wxString m_target;
    Links m_links;
    bool m_refusedLink = false;
    // The hidden name of a named new file; empty for an unnamed one.
    wxString m_temp;
    bool m_pending = false;
    // The C library allocates a buffer of its own choosing (a few kilobytes)
    // unless given one; this one outlives the stream.
    std::unique_ptr<char[]> m_buffer;
    wxFFile m_file;
};

#endif
