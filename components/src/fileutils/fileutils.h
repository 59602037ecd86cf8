#ifndef TAVOLUX_FILEUTILS_H
#define TAVOLUX_FILEUTILS_H

#include <cstdio>

#include <wx/filename.h>
#include <wx/string.h>

// Reads one byte with fgetc. At end of file it gives 0 when eofAsZero is
// true and EOF otherwise; a read error always gives EOF, so that a caller
// looping until EOF still stops.
int myfgetc(FILE* file, bool eofAsZero);

// Path and file helpers shared by the application and the components.
class FileUtilities
{
public:
    // Splits like wxFileName::SplitPath, but an extension holding a double
    // quote, a space or a hyphen is no extension at all: it is emptied.
    // Any output pointer may be null. Always returns true.
    static bool SplitPath(const wxString& path, wxString* folder, wxString* name, wxString* extension,
                          wxPathFormat format = wxPATH_NATIVE);

    // Removes the dot and the extension from path when the extension occurs
    // in extensions (a plain substring search) or when extensions is empty.
    // Returns whether something was removed.
    static bool StripExtension(wxString& path, const wxString& extensions);

    // Writes the bytes of inputFilename to outputFilename as C source:
    // "static [const ]unsigned char NAME[] = {", the bytes as "0x%.2x, "
    // entries, 12 to a line, and "};". NAME is the input's file name (after
    // the last '/', else the last '\\') with every byte of its name on disk
    // that is not an ASCII letter or digit replaced by '_'. Both paths go
    // through the file-name conversion (wxConvFileName), so neither the files
    // nor the name depend on the locale. With eofAsZero the end of the file
    // reads as one extra 0x00 entry.
    // Returns false when the input cannot be opened (no output is created),
    // the output cannot be opened or is a symbolic link (left alone, as is
    // what it points to), or reading, writing or closing fails (a partial
    // output file is then left behind).
    static bool ConvertFileToCData(const wxString& inputFilename, const wxString& outputFilename, bool makeConst,
                                   bool eofAsZero);
};

#endif
