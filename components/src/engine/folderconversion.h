#ifndef TAVOLUX_ENGINE_FOLDERCONVERSION_H
#define TAVOLUX_ENGINE_FOLDERCONVERSION_H

#include <atomic>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/imageconvert.h"
#include "engine/taskcontrol.h"

// What a folder conversion makes of each picture.
struct tvBatchOptions
{
    // An output type name: "XPM", "PNG", "BMP", "JPEG", "TIFF" or "INC".
    wxString typeName;
    // Where the new files go; empty puts each beside its source.
    wxString destinationFolder;
    bool useOriginalSize = true;
    // The size of every new picture unless useOriginalSize; with
    // keepAspectRatio only its width counts and each picture's height
    // follows its own proportions.
    wxSize size;
    bool keepAspectRatio = false;
};

// A picture that could not be converted, and why: the conversion's result,
// or another picture whose new file would have had the same name (neither
// is written then), or the picture already at that name.
struct tvBatchFailure
{
    wxString path;
    tvConversionResult result;
    wxString clashesWith;
};

// Converts the pictures of one folder (not of its subfolders), one after
// another, on a thread of its own, so a window can show the progress and
// offer to stop. Pictures are found by content or, failing that, by name;
// those of the output type already are skipped. Each new file is written as
// the single conversions write it: a cancelled or failed one leaves what
// was there before.
class tvFolderConversion
{
public:
    tvFolderConversion(const wxString& folder, const tvBatchOptions& options);
    // Stops the work and waits for it.
    ~tvFolderConversion();

    void Start();
    // Stops after as little more work as possible; the picture being
    // written is left as it was.
    void Cancel();
    bool IsDone() const { return m_done; }
    void Wait();

    // From 0 to 1 over the whole folder.
    double GetProgress() const;
    // The picture being converted, or empty before the first and after the
    // last.
    wxString GetCurrentFile() const;

    // Once done: what was written, what was skipped, what failed.
    const std::vector<wxString>& GetWritten() const { return m_written; }
    int GetSkippedCount() const { return m_skipped; }
    const std::vector<tvBatchFailure>& GetFailures() const { return m_failures; }
    bool WasCancelled() const { return m_cancelled; }
    // The number of pictures found in the folder.
    size_t GetPictureCount() const { return m_pictureCount; }

private:
    void Run();
    tvConversionResult ConvertOne(const wxString& source, const wxString& destination);
    // The size of the new picture, or an empty size for the original size;
    // false when the source cannot be read.
    bool SizeFor(const wxString& source, wxSize& size) const;

    const wxString m_folder;
    const tvBatchOptions m_options;
    std::thread m_thread;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_done{false};
    std::atomic<size_t> m_pictureCount{0};
    std::atomic<size_t> m_finishedCount{0};

    mutable std::mutex m_currentMutex;
    wxString m_currentFile;
    tvTaskControl* m_currentControl = nullptr;

    std::vector<wxString> m_written;
    int m_skipped = 0;
    std::vector<tvBatchFailure> m_failures;
};

#endif
