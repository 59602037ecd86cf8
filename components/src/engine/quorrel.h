#ifndef TAVOLUX_QUORREL_H
#define TAVOLUX_QUORREL_H

#include <cstddef>

#include <wx/object.h>
#include <wx/string.h>

class WXDLLIMPEXP_FWD_BASE wxInputStream;
class WXDLLIMPEXP_FWD_BASE wxOutputStream;
class WXDLLIMPEXP_FWD_BASE wxDataInputStream;
class WXDLLIMPEXP_FWD_BASE wxDataOutputStream;
class WXDLLIMPEXP_FWD_CORE wxImage;

// An image kept as the bytes of an encoded image file and the file's bitmap
// type, so it can travel through a data stream without being decoded. On a
// stream: the type (32-bit signed), the byte count (32-bit) in the data
// stream's byte order, then the bytes unchanged. No operation shows messages.
class wxQuorrel : public wxObject
{
public:
    // Larger blocks are refused, when made and when read: no image file this
    // program handles comes near it, and a count above it in a stream is
    // taken for damage.
    static constexpr size_t kMaxBlockSize = size_t(1) << 30;

    wxQuorrel() = default;
    wxQuorrel(const wxQuorrel& other);
    wxQuorrel& operator=(const wxQuorrel& other);
    virtual ~wxQuorrel();

    void Copy(const wxQuorrel& other);

    // The file's bytes with imageType, or with convertToJPEG (and a type
    // other than JPEG) a JPEG encoding of image instead. False for type -1,
    // an unreadable or empty file, or one over kMaxBlockSize.
    virtual bool MakeQuorrel(const wxString& filename, int imageType, wxImage& image, bool convertToJPEG);

    // image encoded as imageType; quality goes to the JPEG encoder.
    virtual bool MakeQuorrel(wxImage& image, int imageType, int quality);

    // Replaces the record with the one on the stream. A negative count, one
    // over kMaxBlockSize, or a stream that ends early leaves the record empty
    // and gives false; memory grows only with the bytes actually there.
    virtual bool Read(wxInputStream& stream, wxDataInputStream& data);

    // Whether the stream is still good after the bytes.
    virtual bool Write(wxOutputStream& stream, wxDataOutputStream& data);

    // Decodes the bytes into image; false when there are none or they do not
    // decode as the record's type.
    bool LoadFile(wxImage& image) const;

    int GetImageType() const { return m_blockImageType; }
    const unsigned char* GetBlockData() const { return m_blockData; }
    size_t GetBlockSize() const { return m_blockSize; }

private:
    void Clear();
    bool ReadFileBytes(const wxString& filename);

    unsigned char* m_blockData = nullptr;
    size_t m_blockSize = 0;
    int m_blockImageType = -1;
};

#endif
