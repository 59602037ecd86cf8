// tavolux-decode: decodes one picture for the program, in a process of its
// own (see engine/decodehelper.h). Not meant to be run by hand.
#include <wx/init.h>

#include "engine/decodehelper.h"
#include "engine/filenames.h"

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    if (!toolkit.IsOk())
        return 1;
    tvUseFileNameEncoding();
    return tvRunDecodeHelper(argc, argv);
}
