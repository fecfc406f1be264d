#include "painteditor/PaintUndoHistory.h"

#include <algorithm>
#include <cstring>

namespace {

enum : DWORD { kTokenSkip = 0, kTokenRun = 1, kTokenLiteral = 2 };
constexpr DWORD kMaxTokenCount = (1u << 30) - 1;

// Codes the difference into pOut and answers its length in words; with a
// null pOut it only counts, so that the code's memory is taken once at its
// size.
size_t CodeDifference(const DWORD* pBefore, const DWORD* pAfter, size_t nWords, DWORD* pOut)
{
    size_t nOut = 0;
    const auto put = [&](DWORD word) {
        if (pOut != nullptr)
            pOut[nOut] = word;
        ++nOut;
    };
    // A skip or a run, split where it is longer than a token counts.
    const auto token = [&](DWORD kind, size_t nCount, const DWORD* pValue) {
        while (nCount > 0) {
            const DWORD n = static_cast<DWORD>(std::min<size_t>(nCount, kMaxTokenCount));
            put((kind << 30) | n);
            if (pValue != nullptr)
                put(*pValue);
            nCount -= n;
        }
    };
    const auto diff = [&](size_t i) { return pBefore[i] ^ pAfter[i]; };
    size_t i = 0;
    while (i < nWords) {
        const DWORD x = diff(i);
        size_t j = i + 1;
        if (x == 0) {
            while (j < nWords && pBefore[j] == pAfter[j])
                ++j;
            token(kTokenSkip, j - i, nullptr);
            i = j;
            continue;
        }
        while (j < nWords && diff(j) == x)
            ++j;
        if (j - i >= 3) {
            token(kTokenRun, j - i, &x);
            i = j;
            continue;
        }
        // Literal words up to an unchanged word or a run of three (a token
        // counts at most 2^30 - 1 words, more than the largest picture has).
        size_t k = i;
        const size_t at = nOut;
        put(0);
        while (k < nWords && k - i < kMaxTokenCount) {
            const DWORD y = diff(k);
            if (y == 0 || (k + 2 < nWords && diff(k + 1) == y && diff(k + 2) == y))
                break;
            put(y);
            ++k;
        }
        if (pOut != nullptr)
            pOut[at] = (static_cast<DWORD>(kTokenLiteral) << 30) | static_cast<DWORD>(k - i);
        i = k;
    }
    return nOut;
}

size_t PixelWords(const CPaintBitmap& image)
{
    const BITMAPINFO* pInfo = image.GetHeader();
    return pInfo != nullptr && image.GetBits() != nullptr ? pInfo->bmiHeader.biSizeImage / sizeof(DWORD) : 0;
}

BOOL SameShape(const CPaintBitmap& a, const CPaintBitmap& b)
{
    return a.GetHeader() != nullptr && b.GetHeader() != nullptr && a.GetBits() != nullptr && b.GetBits() != nullptr &&
           std::memcmp(&a.GetHeader()->bmiHeader, &b.GetHeader()->bmiHeader, sizeof(BITMAPINFOHEADER)) == 0;
}

std::vector<PALETTEENTRY> PaletteOf(const CPaintBitmap& image)
{
    std::vector<PALETTEENTRY> entries;
    if (const LOGPALETTE* pPalette = image.GetLogPalette())
        entries.assign(pPalette->palPalEntry, pPalette->palPalEntry + pPalette->palNumEntries);
    return entries;
}

BOOL SamePalette(const std::vector<PALETTEENTRY>& a, const std::vector<PALETTEENTRY>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
}

// Same shape, colour table and palette: only the pixels may differ.
BOOL SameColours(const CPaintBitmap& a, const std::vector<PALETTEENTRY>& paletteA, const CPaintBitmap& b)
{
    if (!SameShape(a, b))
        return FALSE;
    const DWORD nColors = a.GetColorCount() <= 256 ? a.GetColorCount() : 0;
    if (nColors > 0 &&
        std::memcmp(a.GetHeader()->bmiColors, b.GetHeader()->bmiColors, nColors * sizeof(RGBQUAD)) != 0)
        return FALSE;
    return SamePalette(paletteA, PaletteOf(b));
}

BOOL SamePixels(const CPaintBitmap& a, const CPaintBitmap& b)
{
    ::GdiFlush();
    return std::memcmp(a.GetBits(), b.GetBits(), PixelWords(a) * sizeof(DWORD)) == 0;
}

} // namespace

void CPaintUndoHistory::EncodeDifference(const DWORD* pBefore, const DWORD* pAfter, size_t nWords,
                                         std::vector<DWORD>& out)
{
    // Counted first: a vector that grew while coding would touch new memory
    // several times over, which on a large picture costs more than the
    // second pass over warm pixels.
    std::vector<DWORD>().swap(out);
    out.resize(CodeDifference(pBefore, pAfter, nWords, nullptr));
    CodeDifference(pBefore, pAfter, nWords, out.data());
}

BOOL CPaintUndoHistory::ApplyDifference(const std::vector<DWORD>& code, DWORD* pWords, size_t nWords)
{
    // The whole code is checked before a word changes.
    size_t nCovered = 0;
    for (size_t t = 0; t < code.size();) {
        const DWORD kind = code[t] >> 30, n = code[t] & kMaxTokenCount;
        const size_t nData = kind == kTokenRun ? 1 : kind == kTokenLiteral ? n : 0;
        if (kind > kTokenLiteral || nData > code.size() - t - 1 || n > nWords - nCovered)
            return FALSE;
        nCovered += n;
        t += 1 + nData;
    }
    size_t at = 0;
    for (size_t t = 0; t < code.size();) {
        const DWORD kind = code[t] >> 30, n = code[t] & kMaxTokenCount;
        if (kind == kTokenRun) {
            const DWORD x = code[t + 1];
            for (DWORD i = 0; i < n; ++i)
                pWords[at + i] ^= x;
            t += 2;
        } else if (kind == kTokenLiteral) {
            for (DWORD i = 0; i < n; ++i)
                pWords[at + i] ^= code[t + 1 + i];
            t += 1 + n;
        } else {
            t += 1;
        }
        at += n;
    }
    return TRUE;
}

void CPaintUndoHistory::Reset(const CPaintBitmap& image)
{
    m_steps.clear();
    m_nDone = 0;
    m_bOpen = FALSE;
    if (image.GetBits() == nullptr)
        m_reference.Free();
    else if (!SameShape(m_reference, image))
        m_reference.CopyFrom(image);
}

void CPaintUndoHistory::Free()
{
    m_steps.clear();
    m_nDone = 0;
    m_bOpen = FALSE;
    m_reference.Free();
    m_referencePalette.clear();
}

BOOL CPaintUndoHistory::IsLastStep(UINT nId) const
{
    return nId != 0 && !m_steps.empty() && m_nDone == m_steps.size() && m_steps.back().nId == nId;
}

size_t CPaintUndoHistory::GetStepBytes() const
{
    size_t n = 0;
    for (const Step& step : m_steps) {
        n += step.difference.size() * sizeof(DWORD);
        for (const CPaintBitmap* p : {step.pBefore.get(), step.pAfter.get()})
            n += p != nullptr ? PixelWords(*p) * sizeof(DWORD) : 0;
    }
    return n;
}

BOOL CPaintUndoHistory::BeginStep(const CPaintBitmap& image, int nDepth)
{
    CloseStep(image);
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_nDone), m_steps.end());
    while (!m_steps.empty() && m_steps.size() >= static_cast<size_t>(std::max(nDepth, 1)))
        m_steps.pop_front();
    m_nDone = m_steps.size();
    // The picture may have changed outside any step since (a preview drawn
    // and taken back, a picture drawn by its owner): the reference starts
    // from what is there now. Same shape: a copy into warm memory.
    if (image.GetBits() == nullptr || !m_reference.CopyFrom(image))
        return FALSE;
    m_referencePalette = PaletteOf(image);
    Step step;
    step.nId = m_nNextId++;
    m_steps.push_back(std::move(step));
    m_nDone = m_steps.size();
    m_bOpen = TRUE;
    return TRUE;
}

void CPaintUndoHistory::RecoverEmptied(CPaintBitmap& image) const
{
    if (m_bOpen && image.GetBits() == nullptr && m_reference.GetBits() != nullptr)
        image.CopyFrom(m_reference);
}

void CPaintUndoHistory::CloseStep(const CPaintBitmap& image)
{
    if (!m_bOpen)
        return;
    m_bOpen = FALSE;
    Step& step = m_steps.back();
    if (SameColours(m_reference, m_referencePalette, image)) {
        ::GdiFlush();
        const size_t nWords = PixelWords(image);
        auto* pReference = static_cast<DWORD*>(m_reference.GetBits());
        EncodeDifference(pReference, static_cast<const DWORD*>(image.GetBits()), nWords, step.difference);
        // The reference follows the picture: only the changed words move.
        ApplyDifference(step.difference, pReference, nWords);
        return;
    }
    step.pBefore = std::make_unique<CPaintBitmap>();
    if (m_reference.GetBits() != nullptr)
        step.pBefore->CopyFrom(m_reference);
    step.pAfter = std::make_unique<CPaintBitmap>();
    if (image.GetBits() != nullptr)
        step.pAfter->CopyFrom(image);
    if (image.GetBits() != nullptr)
        m_reference.CopyFrom(image);
    else
        m_reference.Free();
    m_referencePalette = PaletteOf(image);
}

BOOL CPaintUndoHistory::Apply(const Step& step, CPaintBitmap& image, BOOL bForward)
{
    if (step.pBefore || step.pAfter) {
        const CPaintBitmap* pState = bForward ? step.pAfter.get() : step.pBefore.get();
        if (pState != nullptr && pState->GetBits() != nullptr) {
            if (!image.CopyFrom(*pState))
                return FALSE;
        } else {
            image.Free();
        }
        if (image.GetBits() != nullptr)
            m_reference.CopyFrom(image);
        else
            m_reference.Free();
        m_referencePalette = PaletteOf(image);
        return TRUE;
    }
    if (!SameShape(m_reference, image))
        return FALSE;
    ::GdiFlush();
    const size_t nWords = PixelWords(image);
    return ApplyDifference(step.difference, static_cast<DWORD*>(image.GetBits()), nWords) &&
           ApplyDifference(step.difference, static_cast<DWORD*>(m_reference.GetBits()), nWords);
}

BOOL CPaintUndoHistory::Undo(CPaintBitmap& image)
{
    CloseStep(image);
    if (m_nDone == 0)
        return FALSE;
    FoldOutsideChange(image);
    if (!Apply(m_steps[m_nDone - 1], image, FALSE))
        return FALSE;
    --m_nDone;
    return TRUE;
}

BOOL CPaintUndoHistory::Redo(CPaintBitmap& image)
{
    CloseStep(image);
    if (m_nDone == m_steps.size())
        return FALSE;
    FoldOutsideChange(image);
    if (m_nDone == m_steps.size() || !Apply(m_steps[m_nDone], image, TRUE))
        return FALSE;
    ++m_nDone;
    return TRUE;
}

void CPaintUndoHistory::FoldOutsideChange(const CPaintBitmap& image)
{
    // A change made outside any step since the last undo or redo becomes a
    // step of its own: the steps' differences then still meet the picture,
    // and undo takes that change back first. What was undone can no longer
    // be redone over it.
    const BOOL bSame = m_reference.GetBits() != nullptr && image.GetBits() != nullptr
                           ? SameColours(m_reference, m_referencePalette, image) && SamePixels(m_reference, image)
                           : m_reference.GetBits() == image.GetBits();
    if (bSame)
        return;
    m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_nDone), m_steps.end());
    Step step;
    step.nId = m_nNextId++;
    m_steps.push_back(std::move(step));
    m_nDone = m_steps.size();
    m_bOpen = TRUE;
    CloseStep(image);
}
