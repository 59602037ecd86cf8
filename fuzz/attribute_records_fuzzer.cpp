// Reads attribute records from arbitrary bytes the way a reader loops, then
// checks that what was read writes and reads back the same.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <wx/datstrm.h>
#include <wx/mstream.h>
#include <wx/variant.h>

#include "fuzzsupport.h"
#include "engine/attributerecords.h"

namespace {

// The first byte picks the stream's settings, so each form gets fuzzed.
struct Settings
{
    // Taken from bit 0 of the first input byte.
    bool bigEndian;
    // Taken from bit 1 of the first input byte.
    bool basicPrecision;
};

void Apply(const Settings& settings, wxDataInputStream& data)
{
    data.BigEndianOrdered(settings.bigEndian);
    // Basic precisions switch floating-point values to the plain IEEE sizes, so both number
    // layouts get exercised.
    if (settings.basicPrecision)
        data.UseBasicPrecisions();
}

void Apply(const Settings& settings, wxDataOutputStream& data)
{
    data.BigEndianOrdered(settings.bigEndian);
    if (settings.basicPrecision)
        data.UseBasicPrecisions();
}

std::vector<wxVariant> ReadAll(wxInputStream& in, const Settings& settings, wxVariant& last)
{
    wxDataInputStream data(in);
    Apply(settings, data);
    std::vector<wxVariant> values;
    // last holds each value read. After the loop it holds whatever the final, failing read left in
    // it, which the round trip checks for the "END" name.
    while (apReadAttributeValue(last, data))
        values.push_back(last);
    return values;
}

bool Same(const wxVariant& a, const wxVariant& b)
{
    if (a.GetName() != b.GetName() || a.GetType() != b.GetType())
        return false;
    // NaN equals nothing, itself included.
    if (a.GetType() == wxS("double") && std::isnan(a.GetDouble()))
        return std::isnan(b.GetDouble());
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    tvFuzzFailOnAssert();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    if (size == 0)
        return 0;
    // For example, a first byte of 3 gives big-endian order with basic precisions, and 0 gives
    // little-endian order with the default precisions.
    const Settings settings{(bytes[0] & 1) != 0, (bytes[0] & 2) != 0};

    // The remaining size - 1 bytes are the records.
    wxMemoryInputStream in(bytes + 1, size - 1);
    wxVariant last;
    const std::vector<wxVariant> values = ReadAll(in, settings, last);

    wxMemoryOutputStream out;
    {
        wxDataOutputStream data(out);
        Apply(settings, data);
        for (const wxVariant& value : values)
            if (!apWriteAttributeValue(value, data))
                std::abort();
        // The end marker makes the second read stop on an "END" record rather than on the stream
        // running out, which is checked below.
        apWriteAttributeEnd(data);
    }

    wxMemoryInputStream again(out);
    wxVariant end;
    const std::vector<wxVariant> reread = ReadAll(again, settings, end);
    // The rewritten bytes must give back exactly as many values, ended by the marker.
    if (reread.size() != values.size() || end.GetName() != wxS("END"))
        std::abort();
    for (size_t i = 0; i < values.size(); ++i)
        if (!Same(values[i], reread[i]))
            std::abort();
    return 0;
}
