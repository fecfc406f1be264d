/*
 * Streams a 24-bit picture to disk: Open writes the header and sets the row count, WriteRow
 * appends one row and counts down, and Close succeeds only at zero. A failure sticks in m_bFailed,
 * which refuses further rows.
 */
#include "images/BottomUpRowWriter.h"

#include "images/PictureStream.h"
#include "images/RasterImage.h"
#include "images/RasterType.h"

CBottomUpRowWriter::~CBottomUpRowWriter()
{
    if (m_file)
        std::fclose(m_file);
}

bool CBottomUpRowWriter::Writes(int type) { return type == RIT_BMP || type == RIT_TGA; }

BOOL CBottomUpRowWriter::Open(const char* path, int type, LONG width, LONG height, LONG dpiX, LONG dpiY)
{
    if (m_file || !path || !Writes(type) || width <= 0 || height <= 0)
        return FALSE;
    m_file = std::fopen(path, "wb");
    if (!m_file)
        return FALSE;
    const bool bHead = type == RIT_BMP ? CRasterImage::WriteTrueColourBmpHead(m_file, width, height, dpiX, dpiY)
                                       : CRasterImage::WriteTrueColourTgaHead(m_file, width, height);
    m_nWidth = width;
    m_nRowsLeft = height;
    // Pads three bytes a pixel to a multiple of four: width 5 gives 15 bytes and 1 filler; width 4
    // gives 12, where the outer % 4 turns 4 into 0.
    if (type == RIT_BMP)
        m_filler.assign(static_cast<size_t>((4 - (static_cast<unsigned long long>(width) * 3) % 4) % 4), 0);
    // After a failed header the file stays open until Close or the destructor.
    m_bFailed = !bHead;
    return bHead ? TRUE : FALSE;
}

BOOL CBottomUpRowWriter::WriteRow(const BYTE* row)
{
    if (!m_file || m_bFailed || m_nRowsLeft <= 0 || !row)
        return FALSE;
    m_bFailed = !WriteAll(m_file, row, static_cast<size_t>(m_nWidth) * 3) ||
                !WriteAll(m_file, m_filler.data(), m_filler.size());
    --m_nRowsLeft;
    return m_bFailed ? FALSE : TRUE;
}

BOOL CBottomUpRowWriter::Close()
{
    if (!m_file)
        return FALSE;
    const bool bFlushed = std::fflush(m_file) == 0;
    const bool bClosed = std::fclose(m_file) == 0;
    m_file = nullptr;
    return !m_bFailed && m_nRowsLeft == 0 && bFlushed && bClosed ? TRUE : FALSE;
}
