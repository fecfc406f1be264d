// Byte access to an open picture file for the format readers and writers. A
// reader never trusts the file: every read is exact, every position is checked
// against the file's length, and a failure carries the reader's own text up to
// the reader's end, where it becomes the image's last error.
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

// The text of a writer whose file refused bytes (a full disk, say).
inline const char kPictureWriteFailed[] = "Error writing file";
// The text of a picture whose memory could not be had.
inline const char kPictureNoMemory[] = "Can't allocate memory";

struct CPictureError {
    const char* text;
};

struct FileCloser {
    void operator()(FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

class CPictureStream {
public:
    explicit CPictureStream(FILE* file);

    // Reads exactly n bytes or throws CPictureError{failText}.
    void Read(void* buffer, size_t n, const char* failText);
    // Moves to an offset from the start; offsets beyond the end throw.
    void Seek(long offset, const char* failText);
    long Tell() const;
    long Length() const { return m_length; }
    // Bytes between the current position and the end of the file.
    size_t Remaining() const;

private:
    FILE* m_file;
    long m_length;
};

// Writes all n bytes; false when the file refused any of them.
bool WriteAll(FILE* file, const void* data, size_t n);
