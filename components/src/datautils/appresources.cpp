/*
 * Looks up named application resources in a zip archive through wxFileSystem, using URLs of the
 * form archive-URL#zip:member. When the archive read fails, it falls back to a loose file of the
 * same name under the application folder. Init sets the folder, the archive name and the file
 * system, and must run before any load; until then, archive reads and loose lookups both fail.
 * Each Load method decodes the bytes through ResourceIO and, on success, can also register the
 * result in the memory file system under the member name. Only the bitmap loads log failures; the
 * rest run under wxLogNull.
 */
#include "datautils/appresources.h"

#include <memory>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/txtstrm.h>

#include "uiutils/hidpi.h"
#include "datautils/resourceio.h"

wxIMPLEMENT_CLASS(wxAppResources, wxObject);

namespace {

const char* const kBitmapError = "Failed to load bitmap from resources: %s";

// A function-local static, so the archive handler, which wxFileSystem keeps globally, is added
// once per process however many times Init runs.
bool& ArchiveHandlerRegistered()
{
    static bool registered = false;
    return registered;
}

wxBitmap BitmapFromBytes(const wxMemoryBuffer& bytes, int bitmapType, double scale)
{
    wxLogNull quiet;
    const wxImage image = ResourceIO::ImageFromBytes(bytes, bitmapType);
    // Decoding errors are silenced and an empty bitmap signals failure; scale becomes the bitmap's
    // content scale, 2.0 for @2x members.
    return image.IsOk() ? wxBitmap(image, -1, scale) : wxBitmap();
}

void AddMemoryBitmap(const wxString& name, const wxBitmap& bitmap, int bitmapType)
{
    wxLogNull quiet;
    ResourceIO::AddMemoryImage(name, bitmap.ConvertToImage(), bitmapType);
}

} // namespace

wxAppResources::wxAppResources() : m_fileSystem(nullptr) {}

wxAppResources::~wxAppResources()
{
    delete m_fileSystem;
}

bool wxAppResources::Init(const wxString& appDir, const wxString& archiveName)
{
    m_appDir = appDir;
    m_resourcesFilename = archiveName;
    // Calling Init again replaces the previous file system instead of keeping two.
    delete m_fileSystem;
    m_fileSystem = new wxFileSystem;
    if (!ArchiveHandlerRegistered())
    {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        ArchiveHandlerRegistered() = true;
    }
    return true;
}

wxString wxAppResources::GetFullAppPath(const wxString& name) const
{
    wxString path = m_appDir;
    // One slash joins the parts: "/opt/app" and "res.zip" give "/opt/app/res.zip"; if the folder
    // already ends in a slash or the name starts with one, none is added.
    if (!path.EndsWith(wxS("/")) && !name.StartsWith(wxS("/")))
        path += wxS("/");
    return path + name;
}

wxString wxAppResources::GetAppResourcesFilename() const
{
    // An absolute archive name is used as given; a relative one is taken from the application
    // folder.
    if (wxFileName(m_resourcesFilename).IsAbsolute())
        return m_resourcesFilename;
    return GetFullAppPath(m_resourcesFilename);
}

wxString wxAppResources::GetAppResourcesURL() const
{
    return wxFileSystem::FileNameToURL(wxFileName(GetAppResourcesFilename()));
}

wxString wxAppResources::GetFullResourceName(const wxString& name) const
{
    // For example, the archive's file URL followed by #zip:icons/open.png, which the archive
    // handler opens as that member.
    return GetAppResourcesURL() + wxS("#zip:") + name;
}

bool wxAppResources::ReadMember(const wxString& location, wxMemoryBuffer& bytes) const
{
    // Without Init there is no file system, so every archive read reports failure.
    if (!m_fileSystem)
        return false;
    wxLogNull quiet;
    return ResourceIO::ReadLocation(*m_fileSystem, location, bytes);
}

wxString wxAppResources::ExistingLooseFile(const wxString& name) const
{
    if (!m_fileSystem)
        return wxString();
    const wxString path = GetFullAppPath(name);
    // An empty string means there is no loose file to fall back on.
    return wxFileExists(path) ? path : wxString();
}

bool wxAppResources::FinishBitmapLoad(wxBitmap& bitmap, const wxString& name, const wxString& location, int bitmapType,
                                      bool addToMemoryFS) const
{
    // The archive failure is logged even if the loose file then loads.
    if (!bitmap.IsOk())
        wxLogError(kBitmapError, location);

    // The loose file is tried only when the archive gave no usable bitmap.
    const wxString loose = bitmap.IsOk() ? wxString() : ExistingLooseFile(name);
    if (!loose.empty())
    {
        wxLogNull quiet;
        bitmap.LoadFile(loose, static_cast<wxBitmapType>(bitmapType));
    }
    // Only a successful load is copied into the memory file system, converted to an image.
    if (bitmap.IsOk() && addToMemoryFS)
        AddMemoryBitmap(name, bitmap, bitmapType);
    return bitmap.IsOk();
}

bool wxAppResources::LoadBitmapResource(wxBitmap& bitmap, const wxString& name, int bitmapType, bool addToMemoryFS)
{
    const wxString location = GetFullResourceName(name);
    wxMemoryBuffer bytes;
    if (ReadMember(location, bytes))
        bitmap = BitmapFromBytes(bytes, bitmapType, 1.0);
    return FinishBitmapLoad(bitmap, name, location, bitmapType, addToMemoryFS);
}

bool wxAppResources::LoadBitmapResourceWithScaling(wxBitmap& bitmap, const wxString& name, int bitmapType,
                                                   double scaleThreshold, bool addToMemoryFS)
{
    const wxString location = GetFullResourceName(name);
    wxMemoryBuffer bytes;
    // Only the member's own name can carry the extension; the archive's
    // name always has a dot of its own.
    if (HiDPI::GetBitmapScale() > 1.0 && name.AfterLast('/').Contains(wxS(".")))
    {
        const wxString doubleSize = location.BeforeLast('.') + wxS("@2x.") + location.AfterLast('.');
        if (ReadMember(doubleSize, bytes))
            bitmap = BitmapFromBytes(bytes, bitmapType, 2.0);
    }
    // The plain member is read only when no @2x bitmap was made, either because the display is not
    // scaled or because the @2x member was missing or undecodable.
    if (!bitmap.IsOk() && ReadMember(location, bytes))
    {
        wxLogNull quiet;
        wxImage image = ResourceIO::ImageFromBytes(bytes, bitmapType);
        // Plain artwork is rescaled through HiDPI::Scale only when the content scale factor
        // exceeds scaleThreshold; the result keeps a bitmap scale of 1.0.
        if (image.IsOk() && HiDPI::GetContentScaleFactorXY() > scaleThreshold)
            image.Rescale(HiDPI::Scale(image.GetWidth()), HiDPI::Scale(image.GetHeight()), wxIMAGE_QUALITY_HIGH);
        bitmap = image.IsOk() ? wxBitmap(image, -1, 1.0) : wxBitmap();
    }
    return FinishBitmapLoad(bitmap, name, location, bitmapType, addToMemoryFS);
}

bool wxAppResources::LoadIconResource(wxIcon& icon, const wxString& name, int bitmapType, bool addToMemoryFS)
{
    wxMemoryBuffer bytes;
    if (ReadMember(GetFullResourceName(name), bytes))
    {
        const wxBitmap bitmap = BitmapFromBytes(bytes, bitmapType, 1.0);
        // The icon is cleared first, so a member that fails to decode leaves no stale icon and the
        // loose file is tried.
        icon = wxIcon();
        if (bitmap.IsOk())
            icon.CopyFromBitmap(bitmap);
    }

    const wxString loose = icon.IsOk() ? wxString() : ExistingLooseFile(name);
    if (!loose.empty())
    {
        wxLogNull quiet;
        icon.LoadFile(loose, static_cast<wxBitmapType>(bitmapType));
    }
    if (icon.IsOk() && addToMemoryFS)
    {
        wxBitmap bitmap;
        // Icons are registered by way of a bitmap copy, which AddMemoryBitmap turns into an image.
        bitmap.CopyFromIcon(icon);
        AddMemoryBitmap(name, bitmap, bitmapType);
    }
    return icon.IsOk();
}

bool wxAppResources::LoadImageResource(wxImage& image, const wxString& name, int bitmapType, bool addToMemoryFS)
{
    wxMemoryBuffer bytes;
    if (ReadMember(GetFullResourceName(name), bytes))
    {
        wxLogNull quiet;
        image = ResourceIO::ImageFromBytes(bytes, bitmapType);
    }

    const wxString loose = image.IsOk() ? wxString() : ExistingLooseFile(name);
    // Here wxLogNull also covers the loose-file load and the memory file system registration
    // below.
    wxLogNull quiet;
    if (!loose.empty())
        image.LoadFile(loose, static_cast<wxBitmapType>(bitmapType), -1);
    if (image.IsOk() && addToMemoryFS)
        ResourceIO::AddMemoryImage(name, image, bitmapType);
    return image.IsOk();
}

bool wxAppResources::LoadTextResource(wxString& text, const wxString& name, bool addToMemoryFS)
{
    wxMemoryBuffer bytes;
    if (ReadMember(GetFullResourceName(name), bytes))
    {
        text = ResourceIO::Utf8Text(bytes);
        // Invalid UTF-8 decodes to an empty string, so the member is then read as Latin-1; an
        // empty member ends up empty either way.
        if (text.empty())
            text = ResourceIO::Latin1Text(bytes);
    }
    else
    {
        const wxString loose = ExistingLooseFile(name);
        if (loose.empty())
            return false;
        wxLogNull quiet;
        // A loose file is decoded as UTF-8 only, without the Latin-1 fallback.
        text = ResourceIO::Utf8Text(ResourceIO::ReadLocalFile(loose));
    }

    if (addToMemoryFS)
    {
        // The memory copy is always UTF-8, whatever encoding the source had.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        ResourceIO::AddMemoryFile(name, utf8.data(), utf8.length());
    }
    // True once something was read, even if the text is empty.
    return true;
}

bool wxAppResources::CopyTextResourceToFile(const wxString& name, const wxString& filename)
{
    wxMemoryBuffer bytes;
    // There is no loose fallback here; the member's bytes are written unchanged.
    if (!ReadMember(GetFullResourceName(name), bytes))
        return false;
    wxLogNull quiet;
    return ResourceIO::WriteLocalFile(filename, bytes);
}

bool wxAppResources::GetMemoryTextResource(const wxString&, wxString&)
{
    return false;
}

bool wxAppResources::GetArray(const wxString& name, wxArrayString& lines)
{
    // Cleared first, so every failure returns an empty list.
    lines.Clear();
    if (!m_fileSystem)
        return false;
    wxLogNull quiet;
    // unique_ptr owns the wxFSFile that OpenFile hands over and closes it on every return.
    std::unique_ptr<wxFSFile> file(m_fileSystem->OpenFile(GetFullResourceName(name), wxFS_READ));
    if (!file || !file->GetStream())
        return false;

    wxInputStream& stream = *file->GetStream();
    wxTextInputStream text(stream, wxS(" \t"), wxConvUTF8);
    // A read error ends the loop as surely as the end of the member does.
    while (stream.IsOk())
    {
        const wxString line = text.ReadLine();
        // Empty lines are dropped, so the array holds only non-empty lines.
        if (!line.empty())
            lines.Add(line);
    }
    return true;
}
