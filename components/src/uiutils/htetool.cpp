// tavolux-hte: makes the scrambled ".hte" help pages that
// wxHtmlFilterEncrypted reads, and turns them back into HTML.
//
//   tavolux-hte PAGE.htm PAGE.hte
//   tavolux-hte --decrypt PAGE.hte PAGE.htm
#include <cstdio>
#include <cstring>

#include <wx/init.h>
#include <wx/string.h>

#include "uiutils/htmlfilterencrypted.h"

int main(int argc, char** argv)
{
    const bool decrypt = argc == 4 && std::strcmp(argv[1], "--decrypt") == 0;
    if (argc != 3 && !decrypt)
    {
        std::fprintf(stderr, "usage: %s [--decrypt] INPUT OUTPUT\n", argv[0]);
        return 2;
    }
    wxInitializer initializer;
    if (!initializer.IsOk())
    {
        std::fprintf(stderr, "%s: cannot start the toolkit\n", argv[0]);
        return 1;
    }
    const wxString input = wxString(argv[argc - 2], *wxConvFileName);
    const wxString output = wxString(argv[argc - 1], *wxConvFileName);
    const bool ok =
        decrypt ? wxHtmlFilterEncrypted::DecryptFile(input, output) : wxHtmlFilterEncrypted::EncryptFile(input, output);
    if (!ok)
    {
        std::fprintf(stderr, "%s: cannot %s %s into %s\n", argv[0], decrypt ? "decrypt" : "encrypt", argv[argc - 2],
                     argv[argc - 1]);
        return 1;
    }
    return 0;
}
