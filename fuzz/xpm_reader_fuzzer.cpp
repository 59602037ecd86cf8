// The XPM reader on arbitrary bytes: no sanitizer finding, and every decoded
// image is what its header declared (readerfuzzing.h).
#include <cstddef>
#include <cstdint>

#include "engine/xpmreader.h"
#include "fuzzsupport.h"
#include "readerfuzzing.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto readInfo = [](tvByteView bytes, tvImageInfo& info) {
        return tvReadXpmInfo(bytes, info);
    };
    tvFuzzImageReader({tvSniffXpm, readInfo, tvDecodeXpm}, data, size);
    return 0;
}
