#ifndef TAVOLUX_FUZZSUPPORT_H
#define TAVOLUX_FUZZSUPPORT_H

#include <cstddef>
#include <cstdint>
#include <string>

#include <wx/string.h>

// Makes every toolkit assertion abort, so libFuzzer keeps the input as a
// finding. Call it from LLVMFuzzerInitialize.
void tvFuzzFailOnAssert();

// Starts the toolkit once, failing on assertions as above, for targets that
// need windows, fonts or device contexts; call it from LLVMFuzzerInitialize
// and run the target with a display (scripts/with-display). Uses a plain
// wxApp. Exits when there is no display.
void tvFuzzStartToolkit();

// The bytes as UTF-8 text, or as Latin-1 when they are not valid UTF-8, so
// every input reaches the code under test as some text.
wxString tvFuzzText(const uint8_t* data, size_t size);

// tvFuzzText, with U+0080 to U+009F standing for surrogates and values
// beyond U+10FFFF, which a wxString can hold although they are no
// characters.
wxString tvFuzzHostileText(const uint8_t* data, size_t size);

// Text for a finding's message: printable ASCII as it is, anything else as
// \u{hex}, since the toolkit asserts when converting values that are no
// characters.
std::string tvFuzzDescribe(const wxString& text);

#endif
