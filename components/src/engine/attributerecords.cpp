#include "engine/attributerecords.h"

#include <vector>

#include <wx/datstrm.h>
#include <wx/mstream.h>
#include <wx/variant.h>

#include "engine/streamreading.h"

namespace {

// wxDataInputStream keeps its stream and settings protected, and its public
// interface cannot tell that a value came up short: a read that finds fewer
// bytes than the value needs leaves the stream without an error, and the
// value is garbage. So records are read and checked through the stream
// itself, which a member pointer named through a derived class reaches
// without casting the object. The class is never instantiated.
struct DataInputAccess : wxDataInputStream
{
    static wxInputStream& Stream(wxDataInputStream& data) { return *(data.*(&DataInputAccess::m_input)); }
    static bool BigEndian(wxDataInputStream& data) { return data.*(&DataInputAccess::m_be_order); }
    static bool ExtendedPrecision(wxDataInputStream& data)
    {
#if wxUSE_APPLE_IEEE
        return data.*(&DataInputAccess::m_useExtendedPrecision);
#else
        (void)data;
        return false;
#endif
    }
};

bool Read32(wxDataInputStream& data, wxUint32& value)
{
    value = data.Read32();
    return DataInputAccess::Stream(data).LastRead() == 4;
}

bool ReadRecordString(wxDataInputStream& data, wxString& text)
{
    wxUint32 length = 0;
    if (!Read32(data, length))
        return false;
    // Not wxDataInputStream::ReadString: it allocates whatever the count says.
    std::vector<char> bytes;
    if (!tvReadExactly(DataInputAccess::Stream(data), length, bytes))
        return false;
    text = length ? wxString(bytes.data(), *data.GetConv(), length) : wxString();
    return true;
}

// The data stream reads a double in more than one piece, so a short read
// shows only here: take the bytes first, then decode them the same way.
bool ReadRecordDouble(wxDataInputStream& data, double& value)
{
    const bool extended = DataInputAccess::ExtendedPrecision(data);
    std::vector<char> bytes;
    if (!tvReadExactly(DataInputAccess::Stream(data), extended ? 10 : 8, bytes))
        return false;
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream decoder(in);
    decoder.BigEndianOrdered(DataInputAccess::BigEndian(data));
    if (!extended)
        decoder.UseBasicPrecisions();
    value = decoder.ReadDouble();
    return true;
}

enum RecordType
{
    kInteger = 1,
    kDouble = 2,
    kString = 3,
    kBoolean = 4
};

} // namespace

bool apWriteAttributeValue(const wxVariant& value, wxDataOutputStream& data)
{
    const wxString type = value.GetType();
    if (type == wxS("string"))
    {
        data.WriteString(value.GetName());
        data.Write32(kString);
        data.WriteString(value.GetString());
    }
    else if (type == wxS("long"))
    {
        data.WriteString(value.GetName());
        data.Write32(kInteger);
        data.Write32(static_cast<wxUint32>(value.GetLong()));
    }
    else if (type == wxS("bool"))
    {
        data.WriteString(value.GetName());
        data.Write32(kBoolean);
        data.Write32(value.GetBool() ? 1 : 0);
    }
    else if (type == wxS("double"))
    {
        data.WriteString(value.GetName());
        data.Write32(kDouble);
        data.WriteDouble(value.GetDouble());
    }
    else
        return false;
    return true;
}

bool apWriteAttributeEnd(wxDataOutputStream& data)
{
    return apWriteAttributeValue(wxVariant(wxS("END"), wxS("END")), data);
}

bool apReadAttributeValue(wxVariant& value, wxDataInputStream& data)
{
    wxString name;
    wxUint32 type = 0;
    if (!ReadRecordString(data, name) || !Read32(data, type))
        return false;

    wxVariant read;
    switch (type)
    {
    case kInteger:
    case kBoolean:
    {
        wxUint32 number = 0;
        if (!Read32(data, number))
            return false;
        if (type == kInteger)
            read = wxVariant(static_cast<long>(static_cast<wxInt32>(number)), name);
        else
            read = wxVariant(number != 0, name);
        break;
    }
    case kDouble:
    {
        double number = 0;
        if (!ReadRecordDouble(data, number))
            return false;
        read = wxVariant(number, name);
        break;
    }
    case kString:
    {
        wxString text;
        if (!ReadRecordString(data, text))
            return false;
        read = wxVariant(text, name);
        break;
    }
    default: return false;
    }

    value = read;
    return name != wxS("END");
}
