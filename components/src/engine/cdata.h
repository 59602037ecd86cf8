#ifndef TAVOLUX_ENGINE_CDATA_H
#define TAVOLUX_ENGINE_CDATA_H

#include <cstdio>
#include <string>

// The C array form of a file's bytes:
//
//   static const unsigned char NAME[] = {
//   0x89, 0x50, ... (12 entries to a line, each "0x%.2x, ")
//   };
//
// NAME is the file name after the last '/' (else the last '\\'), with every
// byte that is not an ASCII letter or digit replaced by '_'.
std::string tvCDataArrayName(const char* path);

// Writes input's bytes, from where it stands to its end, to output as a C
// array named name ("static " and "const " when makeConst). With eofAsZero
// the end of the input reads as one extra 0x00 entry. False when reading or
// writing fails; output is left open, its buffer not yet flushed.
bool tvWriteCData(FILE* input, FILE* output, const std::string& name, bool makeConst, bool eofAsZero);

#endif
