#ifndef TAVOLUX_TESTSTREAMS_H
#define TAVOLUX_TESTSTREAMS_H

// Streams that record how they are used, for the stream helpers' tests.

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <wx/stream.h>

// Serves the given bytes, then reports the end. It cannot seek or tell its
// length, like a pipe, so readers cannot size anything from it up front.
// Records the size of every read the toolkit passes down.
class RecordingInputStream : public wxInputStream
{
public:
    explicit RecordingInputStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::vector<size_t> m_reads;

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        m_reads.push_back(size);
        const size_t count = std::min(size, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
        if (count == 0)
            m_lasterror = wxSTREAM_EOF;
        return count;
    }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

// Serves an endless run of bytes: byte n of the stream is n % 251.
class PatternInputStream : public wxInputStream
{
public:
    std::vector<size_t> m_reads;

    static unsigned char ByteAt(size_t position) { return static_cast<unsigned char>(position % 251); }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        m_reads.push_back(size);
        unsigned char* bytes = static_cast<unsigned char*>(buffer);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = ByteAt(m_position++);
        return size;
    }

private:
    size_t m_position = 0;
};

// Keeps what is written and the size of every write; with a limit, fails
// once that many bytes have been taken.
class RecordingOutputStream : public wxOutputStream
{
public:
    explicit RecordingOutputStream(size_t limit = std::string::npos) : m_limit(limit) {}

    std::vector<size_t> m_writes;
    std::string m_bytes;

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        m_writes.push_back(size);
        const size_t count = std::min(size, m_limit - std::min(m_limit, m_bytes.size()));
        m_bytes.append(static_cast<const char*>(buffer), count);
        if (count < size)
            m_lasterror = wxSTREAM_WRITE_ERROR;
        return count;
    }

private:
    size_t m_limit;
};

#endif
