/*
 * Measures the file once, then checks each read and seek against that length, throwing the
 * caller's text on failure.
 */
#include "images/PictureStream.h"

CPictureStream::CPictureStream(FILE* file) : m_file(file), m_length(0)
{
    const long here = std::ftell(file);
    if (here >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
        m_length = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
    }
    // A failed ftell gives -1; with length 0 instead, every non-empty read throws.
    if (m_length < 0)
        m_length = 0;
}

void CPictureStream::Read(void* buffer, size_t n, const char* failText)
{
    if (n > Remaining() || std::fread(buffer, 1, n, m_file) != n)
        throw CPictureError{failText};
}

void CPictureStream::Seek(long offset, const char* failText)
{
    // The end itself is allowed and leaves Remaining at 0.
    if (offset < 0 || offset > m_length || std::fseek(m_file, offset, SEEK_SET) != 0)
        throw CPictureError{failText};
}

long CPictureStream::Tell() const { return std::ftell(m_file); }

size_t CPictureStream::Remaining() const
{
    const long here = Tell();
    return (here < 0 || here > m_length) ? 0 : static_cast<size_t>(m_length - here);
}

// With n zero, data may be null: fwrite is not called.
bool WriteAll(FILE* file, const void* data, size_t n) { return n == 0 || std::fwrite(data, 1, n, file) == n; }
