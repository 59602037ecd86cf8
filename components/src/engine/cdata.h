#ifndef TAVOLUX_ENGINE_CDATA_H
#define TAVOLUX_ENGINE_CDATA_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/taskcontrol.h"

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
// writing fails or the stage's task is cancelled; output is left open, its
// buffer not yet flushed. Progress is the share of totalBytes read.
bool tvWriteCData(FILE* input, FILE* output, const std::string& name, bool makeConst, bool eofAsZero,
                  const tvTaskStage& stage = tvTaskStage(), std::uint64_t totalBytes = 0);

#endif
