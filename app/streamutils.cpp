#include "streamutils.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <wx/datstrm.h>
#include <wx/dc.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/variant.h>
#include <wx/wfstream.h>

#include "listctrlutils.h"
#include "textwords.h"

namespace {

// Largest piece read at a time when a stream cannot tell how much it holds.
const size_t kReadChunk = 64 * 1024;

// wxDataInputStream keeps its stream and settings protected; a member
// pointer named through a derived class reaches them without casting the
// object. The class is never instantiated.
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

// Bytes left in the stream, or wxInvalidOffset when it cannot tell. Filter
// streams report their source's length, so this is a hint, not a limit.
wxFileOffset RemainingBytes(wxInputStream& in)
{
    const wxFileOffset length = in.GetLength();
    const wxFileOffset position = in.TellI();
    if (length == wxInvalidOffset || position == wxInvalidOffset || position > length)
        return wxInvalidOffset;
    return length - position;
}

// Exactly count bytes into bytes, growing with what actually arrives, so a
// bogus count costs no more memory than the stream holds.
bool ReadExactly(wxInputStream& in, size_t count, std::vector<char>& bytes)
{
    bytes.clear();
    const wxFileOffset remaining = RemainingBytes(in);
    if (remaining != wxInvalidOffset)
        bytes.reserve(std::min<unsigned long long>(static_cast<unsigned long long>(remaining), count));
    while (bytes.size() < count)
    {
        const size_t start = bytes.size();
        const size_t chunk = std::min(count - start, kReadChunk);
        bytes.resize(start + chunk);
        if (!in.ReadAll(bytes.data() + start, chunk))
        {
            bytes.clear();
            return false;
        }
    }
    return true;
}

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
    if (!ReadExactly(DataInputAccess::Stream(data), length, bytes))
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
    if (!ReadExactly(DataInputAccess::Stream(data), extended ? 10 : 8, bytes))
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

std::vector<wxString> BreakIntoLines(wxDC& dc, const std::vector<TextWord>& pieces, int width)
{
    std::vector<wxString> lines;
    wxString current;
    for (const TextWord& piece : pieces)
    {
        if (piece.lineBreak)
        {
            if (!current.empty())
                lines.push_back(current);
            current.clear();
            continue;
        }
        wxString candidate = current;
        if (!current.empty())
            candidate += wxS(' ');
        candidate += piece.word;
        wxCoord candidateWidth = 0, height = 0;
        dc.GetTextExtent(candidate, &candidateWidth, &height);
        if (candidateWidth > width)
        {
            if (!current.empty())
                lines.push_back(current);
            current = piece.word;
        }
        else
            current = candidate;
    }
    if (!current.empty())
        lines.push_back(current);
    return lines;
}

long long FloorHalf(long long value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

bool apBufferedCopy(wxInputStream& in, wxOutputStream& out, unsigned long count)
{
    static unsigned char buffer[1024];
    while (count > 0)
    {
        const size_t chunk = std::min<unsigned long>(count, sizeof buffer);
        in.Read(buffer, chunk);
        // A short read still writes the whole chunk, but never bytes left
        // over from an earlier copy.
        const size_t got = std::min(in.LastRead(), chunk);
        std::memset(buffer + got, 0, chunk - got);
        out.Write(buffer, chunk);
        count -= chunk;
    }
    return true;
}

bool apCopyFileToStream(wxOutputStream& out, const wxString& filename)
{
    // Failure is the result; no message for the user.
    wxLogNull quiet;
    wxFileOffset length;
    {
        wxFile file;
        if (!file.Open(filename, wxFile::read))
            return false;
        length = file.Length();
    }
    if (length < 0)
        return false;
    wxFileInputStream in(filename);
    if (!in.IsOk())
        return false;
    return apBufferedCopy(in, out, static_cast<unsigned long>(length));
}

bool apCopyStreamToFile(wxInputStream& in, const wxString& filename, unsigned long count)
{
    wxLogNull quiet;
    wxFileOutputStream out(filename);
    if (!out.IsOk())
        return false;
    return apBufferedCopy(in, out, count);
}

unsigned char* apReadBlock(wxInputStream& in, unsigned long count)
{
    const wxFileOffset remaining = RemainingBytes(in);
    if (remaining != wxInvalidOffset && static_cast<unsigned long long>(remaining) >= count)
    {
        std::unique_ptr<unsigned char[]> block(new unsigned char[count]);
        if (count > 0 && !in.ReadAll(block.get(), count))
            return nullptr;
        return block.release();
    }
    std::vector<char> bytes;
    if (!ReadExactly(in, count, bytes))
        return nullptr;
    unsigned char* block = new unsigned char[count];
    std::copy(bytes.begin(), bytes.end(), block);
    return block;
}

unsigned char* apReadBlock(const wxString& filename, unsigned long count)
{
    wxLogNull quiet;
    wxFileInputStream in(filename);
    if (!in.IsOk())
        return nullptr;
    return apReadBlock(in, count);
}

bool apWriteBlock(wxOutputStream& out, const unsigned char* bytes, unsigned long count)
{
    if (count > 0)
        out.Write(bytes, count);
    return out.IsOk();
}

bool apWriteBlock(const wxString& filename, const unsigned char* bytes, unsigned long count)
{
    wxLogNull quiet;
    wxFileOutputStream out(filename);
    if (!out.IsOk())
        return false;
    const bool written = apWriteBlock(out, bytes, count);
    return out.Close() && written;
}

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
    default:
        return false;
    }

    value = read;
    return name != wxS("END");
}

bool apFormatText(wxDC& dc, const wxString& text, const wxRect& rect, int flags)
{
    const std::vector<wxString> lines = BreakIntoLines(dc, SplitTextIntoWords(text, true), rect.width);

    dc.SetClippingRegion(rect);
    wxCoord unused = 0, lineHeight = 0;
    dc.GetTextExtent(wxS("X"), &unused, &lineHeight);

    long long top = rect.y;
    const long long spare = rect.height - static_cast<long long>(lines.size()) * lineHeight;
    if (flags & 16)
        top += spare;
    else if (flags & 32)
        top += FloorHalf(spare);

    for (const wxString& line : lines)
    {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(line, &width, &height);
        int x = rect.x;
        if (flags & 2)
            x = rect.x + rect.width - width;
        else if (flags & 4)
            x = rect.x + (rect.width - width) / 2;
        dc.DrawText(line, x, static_cast<int>(top));
        top += lineHeight;
    }
    dc.DestroyClippingRegion();
    return true;
}

// The application's names for the list-control helpers of the utility library.
wxString wxListCtrlGetItemTextColumn(wxListCtrl& list, long item, int column)
{
    return ListCtrlUtilities::GetItemTextColumn(list, item, column);
}

bool wxListCtrlSelectItem(wxListCtrl& list, long item, bool deselectOthers)
{
    return ListCtrlUtilities::SelectItem(list, item, deselectOthers);
}

long wxListCtrlGetSelection(wxListCtrl& list)
{
    return ListCtrlUtilities::GetSelection(list);
}

int wxListCtrlFindColumn(wxListCtrl& list, int columnCount, int x)
{
    return ListCtrlUtilities::FindColumn(list, columnCount, x);
}

bool apPtInRect(const wxRect& rect, const wxPoint& point)
{
    return point.x >= rect.GetLeft() && point.x <= rect.GetRight() && point.y >= rect.GetTop() &&
           point.y <= rect.GetBottom();
}

bool apWhollyContains(const wxRect& outer, const wxRect& inner)
{
    return apPtInRect(outer, inner.GetTopLeft()) && apPtInRect(outer, inner.GetTopRight()) &&
           apPtInRect(outer, inner.GetBottomRight()) && apPtInRect(outer, inner.GetBottomLeft());
}

wxRect apCombineRectangles(const wxRect& a, const wxRect& b)
{
    const int left = std::min(a.GetLeft(), b.GetLeft());
    const int top = std::min(a.GetTop(), b.GetTop());
    const int right = std::max(a.GetRight(), b.GetRight());
    const int bottom = std::max(a.GetBottom(), b.GetBottom());
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}
