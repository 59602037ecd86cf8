#include "engine/filenames.h"

#include <wx/strconv.h>
#include <wx/utils.h>

void tvUseFileNameEncoding()
{
    // The same choice the toolkit makes for windowed programs.
    wxString encoding;
    wxGetEnv(wxS("G_FILENAME_ENCODING"), &encoding);
    encoding = encoding.BeforeFirst(wxS(','));
    if (encoding.empty() || encoding.CmpNoCase(wxS("@locale")) == 0)
        encoding = wxS("UTF-8");
    static wxConvBrokenFileNames conversion(encoding);
    wxConvFileName = &conversion;
}
