#include "engine/folderconversion.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/filename.h>

#include "engine/aspectratio.h"
#include "engine/imagereader.h"
#include "engine/imagetype.h"

namespace {

bool IsRegularFile(const wxString& path)
{
    struct stat status;
    return stat(path.fn_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// The pictures directly in folder, by name; hidden files are left out as
// the tree leaves them out.
std::vector<wxString> ListPictures(const wxString& folder)
{
    std::vector<wxString> pictures;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return pictures;
    wxString name;
    for (bool found = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); found; found = dir.GetNext(&name))
    {
        const wxString path = wxFileName(folder, name).GetFullPath();
        if (IsRegularFile(path) && tvDetectImageType(path) != -1)
            pictures.push_back(path);
    }
    std::sort(pictures.begin(), pictures.end());
    return pictures;
}

} // namespace

tvFolderConversion::tvFolderConversion(const wxString& folder, const tvBatchOptions& options)
    : m_folder(folder), m_options(options)
{}

tvFolderConversion::~tvFolderConversion()
{
    Cancel();
    Wait();
}

void tvFolderConversion::Start()
{
    m_thread = std::thread(&tvFolderConversion::Run, this);
}

void tvFolderConversion::Cancel()
{
    m_cancelled = true;
    std::lock_guard<std::mutex> lock(m_currentMutex);
    if (m_currentControl)
        m_currentControl->Cancel();
}

void tvFolderConversion::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

double tvFolderConversion::GetProgress() const
{
    const size_t total = m_pictureCount;
    if (m_done)
        return 1.0;
    if (total == 0)
        return 0.0;
    std::lock_guard<std::mutex> lock(m_currentMutex);
    const double current = m_currentControl ? m_currentControl->GetProgress() : 0.0;
    return std::min(1.0, (static_cast<double>(m_finishedCount) + current) / static_cast<double>(total));
}

wxString tvFolderConversion::GetCurrentFile() const
{
    std::lock_guard<std::mutex> lock(m_currentMutex);
    return m_currentFile;
}

void tvFolderConversion::Run()
{
    const std::vector<wxString> pictures = ListPictures(m_folder);
    m_pictureCount = pictures.size();

    // New names decided first: a name two pictures would share, or that a
    // picture of the folder has already, is written by neither.
    std::vector<wxString> destinations;
    std::map<wxString, std::vector<size_t>> sourcesOf;
    for (size_t index = 0; index < pictures.size(); ++index)
    {
        const wxString folder =
            m_options.destinationFolder.empty() ? wxFileName(pictures[index]).GetPath() : m_options.destinationFolder;
        destinations.push_back(tvMakeDestinationPath(folder, pictures[index], m_options.typeName));
        sourcesOf[destinations.back()].push_back(index);
    }
    const std::set<wxString> existing(pictures.begin(), pictures.end());
    const bool cdata = m_options.typeName == wxS("INC");

    for (size_t index = 0; index < pictures.size() && !m_cancelled; ++index, ++m_finishedCount)
    {
        const wxString& source = pictures[index];
        const wxString& destination = destinations[index];
        if (!cdata && wxDetermineImageType(source) == wxDetermineImageType(destination))
        {
            ++m_skipped;
            continue;
        }
        const std::vector<size_t>& sharing = sourcesOf[destination];
        if (sharing.size() > 1)
        {
            const size_t other = sharing[0] == index ? sharing[1] : sharing[0];
            m_failures.push_back({source, tvCONVERT_SAVE_FAILED, pictures[other]});
            continue;
        }
        if (existing.count(destination))
        {
            m_failures.push_back({source, tvCONVERT_SAVE_FAILED, destination});
            continue;
        }

        const tvConversionResult result = ConvertOne(source, destination);
        if (result == tvCONVERT_OK)
            m_written.push_back(destination);
        else if (result != tvCONVERT_CANCELLED)
            m_failures.push_back({source, result, wxString()});
    }
    m_done = true;
}

tvConversionResult tvFolderConversion::ConvertOne(const wxString& source, const wxString& destination)
{
    tvTaskControl control;
    {
        std::lock_guard<std::mutex> lock(m_currentMutex);
        if (m_cancelled)
            return tvCONVERT_CANCELLED;
        m_currentFile = source;
        m_currentControl = &control;
    }
    tvConversionResult result = tvCONVERT_LOAD_FAILED;
    wxSize size;
    if (m_options.typeName == wxS("INC"))
        result = tvExportCData(source, destination, &control);
    else if (SizeFor(source, size))
        result = tvConvertImageFile(source, destination, wxDetermineImageType(destination), size, &control);

    std::lock_guard<std::mutex> lock(m_currentMutex);
    m_currentFile.clear();
    m_currentControl = nullptr;
    return result;
}

bool tvFolderConversion::SizeFor(const wxString& source, wxSize& size) const
{
    size = wxSize();
    if (m_options.useOriginalSize)
        return tvReadImageSize(source, size);
    if (!m_options.keepAspectRatio)
    {
        size = m_options.size;
        return true;
    }
    wxSize original;
    if (!tvReadImageSize(source, original))
        return false;
    // Beyond an int the size is refused by the conversion, as too large.
    const std::uint64_t height = tvProportionalSide(m_options.size.x, original.x, original.y);
    size = wxSize(m_options.size.x, static_cast<int>(std::min<std::uint64_t>(height, INT_MAX)));
    return true;
}
