#ifndef TAVOLUX_APPRESOURCES_H
#define TAVOLUX_APPRESOURCES_H

#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxFileSystem;

// Resources looked up first as members of a ZIP archive, then as loose files
// in a folder. Members are addressed as "file:" URL of the archive, "#zip:"
// and the member name. Until Init has run nothing is found.
//
// In each loader the int is the wxBitmapType to read, and the trailing bool
// also puts a successfully loaded resource into the in-memory file system
// under its name ("memory:" + name). Picture loaders return whether the
// target holds a valid picture at the end, so a target that was valid
// before stays valid (and the call succeeds) when nothing is found.
class wxAppResources : public wxObject
{
public:
    wxAppResources();
    ~wxAppResources() override;

    // appDir holds the loose files and a relative archiveName. Always true.
    bool Init(const wxString& appDir, const wxString& archiveName);

    wxString GetAppDir() const { return m_appDir; }
    // The name placed in the folder, with one separator between them.
    wxString GetFullAppPath(const wxString& name) const;
    wxString GetAppResourcesFilename() const;
    wxString GetAppResourcesURL() const;
    // The location of an archive member.
    wxString GetFullResourceName(const wxString& name) const;

    // Logs "Failed to load bitmap from resources: <location>" when the
    // archive gives no valid bitmap, also when the loose file then does.
    virtual bool LoadBitmapResource(wxBitmap& bitmap, const wxString& name, int bitmapType = wxBITMAP_TYPE_ANY,
                                    bool addToMemoryFS = false);
    // On a display with a bitmap scale above 1, "x@2x.png" is preferred for
    // "x.png" and gets scale factor 2. A plain picture is enlarged when the
    // content scale factor exceeds scaleThreshold. Logs like
    // LoadBitmapResource.
    virtual bool LoadBitmapResourceWithScaling(wxBitmap& bitmap, const wxString& name, int bitmapType,
                                               double scaleThreshold, bool addToMemoryFS = false);
    virtual bool LoadIconResource(wxIcon& icon, const wxString& name, int bitmapType = wxBITMAP_TYPE_ANY,
                                  bool addToMemoryFS = false);
    virtual bool LoadImageResource(wxImage& image, const wxString& name, int bitmapType = wxBITMAP_TYPE_ANY,
                                   bool addToMemoryFS = false);
    // Archive members are read as UTF-8, or as ISO-8859-1 when they are not
    // valid UTF-8; loose files as UTF-8 only. The text ends at a NUL byte.
    // On failure text is left as it was.
    virtual bool LoadTextResource(wxString& text, const wxString& name, bool addToMemoryFS = false);
    // Copies a member's bytes to a file; archive only, no file is created
    // when the member is missing.
    virtual bool CopyTextResourceToFile(const wxString& name, const wxString& filename);
    // There is no store of compiled-in texts: always false.
    virtual bool GetMemoryTextResource(const wxString& name, wxString& text);
    // The non-empty lines of a UTF-8 member; false when it is missing.
    virtual bool GetArray(const wxString& name, wxArrayString& lines);

private:
    // Reads a member whole, without the toolkit's messages about damaged
    // archives. False when it does not open.
    bool ReadMember(const wxString& location, wxMemoryBuffer& bytes) const;
    // The loose file of that name when it exists, else empty.
    wxString ExistingLooseFile(const wxString& name) const;
    // After reading the archive member at location into bitmap: reports a
    // failure, falls back to the loose file, and shares the result in the
    // memory file system when asked. Returns whether bitmap is valid.
    bool FinishBitmapLoad(wxBitmap& bitmap, const wxString& name, const wxString& location, int bitmapType,
                          bool addToMemoryFS) const;

    wxString m_appDir;
    wxString m_resourcesFilename;
    wxFileSystem* m_fileSystem;

    wxDECLARE_CLASS(wxAppResources);
    wxDECLARE_NO_COPY_CLASS(wxAppResources);
};

#endif
