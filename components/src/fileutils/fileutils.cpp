#include "fileutils/fileutils.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/cdata.h"

bool FileUtilities::SplitPath(const wxString& path, wxString* folder, wxString* name, wxString* extension,
                              wxPathFormat format)
{
    wxFileName::SplitPath(path, folder, name, extension, format);

    if (extension && extension->find_first_of(wxS("\" -")) != wxString::npos)
        extension->clear();

    return true;
}

bool FileUtilities::StripExtension(wxString& path, const wxString& extensions)
{
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension, wxPATH_NATIVE);
    if (extension.empty())
        return false;

    if (!extensions.empty() && extensions.Find(extension) == wxNOT_FOUND)
        return false;

    path.RemoveLast(extension.length() + 1);
    return true;
}

int myfgetc(FILE* file, bool eofAsZero)
{
    const int c = std::fgetc(file);
    if (c == EOF && eofAsZero && !std::ferror(file))
        return 0;
    return c;
}

// Paths go through the file-name conversion, which gives back the bytes of
// a name as the folder listing found them, whatever the locale: the C
// library's own (wxConvLibc) fails on every name beyond ASCII in the "C"
// locale. The array is named after those bytes, so its name does not change
// with the locale either.
bool FileUtilities::ConvertFileToCData(const wxString& inputFilename, const wxString& outputFilename, bool makeConst,
                                       bool eofAsZero)
{
    const wxCharBuffer inputPath = inputFilename.fn_str();
    const wxCharBuffer outputPath = outputFilename.fn_str();
    if (!inputPath.data() || !*inputPath.data())
        return false;

    FILE* input = std::fopen(inputPath.data(), "rb");
    if (!input)
        return false;
    // The output's name is usually made from the input's, so a symbolic
    // link there was planted, not chosen: it is refused (the kernel checks,
    // as it opens the name) rather than followed to a file elsewhere.
    const int fd = outputPath.data() && *outputPath.data()
                       ? open(outputPath.data(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666)
                       : -1;
    FILE* output = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!output)
    {
        if (fd >= 0)
            close(fd);
        std::fclose(input);
        return false;
    }

    bool ok = tvWriteCData(input, output, tvCDataArrayName(inputPath.data()), makeConst, eofAsZero);
    std::fclose(input);
    // Buffered text reaches the file only here, so this can fail too.
    if (std::fclose(output) != 0)
        ok = false;
    return ok;
}
