#include "engine/quorrel.h"

#include <algorithm>
#include <memory>

#include <wx/datstrm.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stream.h>

#include "engine/streamblocks.h"

namespace {

// A temporary file that is removed however the operation ends.
class TemporaryImageFile
{
public:
    TemporaryImageFile() : m_path(wxFileName::CreateTempFileName(wxS("image"))) {}
    ~TemporaryImageFile()
    {
        if (!m_path.empty() && wxFileExists(m_path))
            wxRemoveFile(m_path);
    }
    TemporaryImageFile(const TemporaryImageFile&) = delete;
    TemporaryImageFile& operator=(const TemporaryImageFile&) = delete;

    const wxString& Path() const { return m_path; }

private:
    wxString m_path;
};

} // namespace

wxQuorrel::wxQuorrel(const wxQuorrel& other) : wxObject()
{
    Copy(other);
}

wxQuorrel& wxQuorrel::operator=(const wxQuorrel& other)
{
    Copy(other);
    return *this;
}

wxQuorrel::~wxQuorrel()
{
    delete[] m_blockData;
}

void wxQuorrel::Copy(const wxQuorrel& other)
{
    if (&other == this)
        return;
    unsigned char* bytes = nullptr;
    if (other.m_blockSize > 0 && other.m_blockData)
    {
        bytes = new unsigned char[other.m_blockSize];
        std::copy(other.m_blockData, other.m_blockData + other.m_blockSize, bytes);
    }
    delete[] m_blockData;
    m_blockData = bytes;
    m_blockSize = bytes ? other.m_blockSize : 0;
    m_blockImageType = other.m_blockImageType;
}

void wxQuorrel::Clear()
{
    delete[] m_blockData;
    m_blockData = nullptr;
    m_blockSize = 0;
    m_blockImageType = -1;
}

bool wxQuorrel::ReadFileBytes(const wxString& filename)
{
    wxFileOffset length = -1;
    {
        wxFile file;
        if (file.Open(filename, wxFile::read, 0666))
            length = file.Length();
    }
    if (length <= 0 || static_cast<unsigned long long>(length) > kMaxBlockSize)
        return false;

    delete[] m_blockData;
    m_blockSize = static_cast<size_t>(length);
    m_blockData = apReadBlock(filename, m_blockSize);
    return m_blockData != nullptr;
}

bool wxQuorrel::MakeQuorrel(const wxString& filename, int imageType, wxImage& image, bool convertToJPEG)
{
    wxLogNull quiet;
    if (imageType == -1)
    {
        Clear();
        return false;
    }

    const int type = convertToJPEG ? wxBITMAP_TYPE_JPEG : imageType;
    std::unique_ptr<TemporaryImageFile> converted;
    wxString source = filename;
    if (imageType != wxBITMAP_TYPE_JPEG && convertToJPEG)
    {
        converted.reset(new TemporaryImageFile);
        // The image class asserts on saving an image without data.
        if (image.IsOk() && !converted->Path().empty())
            image.SaveFile(converted->Path(), wxBITMAP_TYPE_JPEG);
        source = converted->Path();
    }
    if (source.empty() || !ReadFileBytes(source))
    {
        Clear();
        return false;
    }
    m_blockImageType = type;
    return true;
}

bool wxQuorrel::MakeQuorrel(wxImage& image, int imageType, int quality)
{
    wxLogNull quiet;
    if (imageType == -1 || !image.IsOk())
    {
        Clear();
        return false;
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, quality);

    TemporaryImageFile temporary;
    if (temporary.Path().empty() || !image.SaveFile(temporary.Path(), static_cast<wxBitmapType>(imageType)) ||
        !ReadFileBytes(temporary.Path()))
    {
        Clear();
        return false;
    }
    m_blockImageType = imageType;
    return true;
}

bool wxQuorrel::Read(wxInputStream& stream, wxDataInputStream& data)
{
    Clear();
    const wxInt32 type = static_cast<wxInt32>(data.Read32());
    if (stream.LastRead() != 4)
        return false;
    const wxInt32 count = static_cast<wxInt32>(data.Read32());
    if (stream.LastRead() != 4 || count < 0 || static_cast<size_t>(count) > kMaxBlockSize)
        return false;

    unsigned char* bytes = nullptr;
    if (count > 0)
    {
        bytes = apReadBlock(stream, static_cast<unsigned long>(count));
        if (!bytes)
            return false;
    }
    m_blockData = bytes;
    m_blockSize = static_cast<size_t>(count);
    m_blockImageType = type;
    return true;
}

bool wxQuorrel::Write(wxOutputStream& stream, wxDataOutputStream& data)
{
    data.Write32(static_cast<wxUint32>(m_blockImageType));
    data.Write32(static_cast<wxUint32>(m_blockSize));
    return apWriteBlock(stream, m_blockData, m_blockSize);
}

bool wxQuorrel::LoadFile(wxImage& image) const
{
    if (!m_blockData || m_blockSize == 0)
        return false;
    wxLogNull quiet;
    TemporaryImageFile temporary;
    if (temporary.Path().empty() || !apWriteBlock(temporary.Path(), m_blockData, m_blockSize))
        return false;
    return image.LoadFile(temporary.Path(), static_cast<wxBitmapType>(m_blockImageType), -1);
}
