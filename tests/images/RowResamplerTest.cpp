// Resampling rows as they come, against resampling the whole picture.
#include <cstring>

#include <gtest/gtest.h>

#include "images/RasterImage.h"
#include "images/RasterType.h"
#include "images/RowResampler.h"

namespace {

// A 37 x 29 picture of scattered colours with black (the transparent colour
// of a fresh picture, never split by the area average) among them.
void FillScattered(CRasterImage& image)
{
    // A fixed seed and unsigned arithmetic, which wraps by definition, give the same picture on
    // every run.
    unsigned seed = 12345;
    for (LONG y = 0; y < image.GetHeight(); ++y) {
        BYTE* row = image.GetBits(y);
        for (LONG x = 0; x < 3 * image.GetWidth(); ++x) {
            seed = seed * 1103515245u + 12345u;
            row[x] = (seed >> 16) % 7 == 0 ? 0 : static_cast<BYTE>(seed >> 20);
        }
    }
}

} // namespace

TEST(RowResampler, MakesTheRowsOfTheWholePicturesResampling)
{
    CRasterImage source(37, 29, 24, RIT_BMP);
    FillScattered(source);
    // The targets shrink, keep and enlarge, also with one axis each way: 90 x 5 widens while it
    // flattens, and 3 x 100 does the opposite.
    const struct Size {
        LONG cx, cy;
    } sizes[] = {{10, 7}, {36, 2}, {37, 29}, {80, 61}, {90, 5}, {3, 100}, {1, 1}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.cx) + " x " + std::to_string(size.cy));
        CRasterImage whole(source, true, false);
        ASSERT_TRUE(whole.Resample(size.cx, size.cy, 0));
        CRasterImage streamed(size.cx, size.cy, 24, RIT_BMP);
        CRowResampler resampler(&streamed, source.GetWidth(), source.GetHeight(), source.GetTransparentColor());
        for (LONG y = 0; y < source.GetHeight(); ++y) {
            // The target is complete only after the last source row, so Finish must say no before
            // each of them.
            EXPECT_FALSE(resampler.Finish());
            ASSERT_TRUE(resampler.AddRow(source.GetBits(y)));
        }
        EXPECT_TRUE(resampler.Finish());
        // Once all source rows are in, a further one is refused.
        EXPECT_FALSE(resampler.AddRow(source.GetBits(0)));
        // Only the 3 * cx colour bytes of a row are compared; the padding behind them is no part
        // of the picture.
        for (LONG y = 0; y < size.cy; ++y)
            ASSERT_EQ(std::memcmp(streamed.GetBits(y), whole.GetBits(y), 3 * static_cast<size_t>(size.cx)), 0)
                << "row " << y;
    }
}

TEST(RowResampler, TakesNoRowsForATargetNotOfTrueColour)
{
    CRasterImage eight(4, 4, 8, RIT_BMP);
    CRowResampler resampler(&eight, 8, 8, RGBQUAD{0, 0, 0, 0});
    // 24 bytes make one full source row of 8 true-colour pixels, so the refusal is due to the
    // 8-bit target.
    const BYTE row[24] = {};
    EXPECT_FALSE(resampler.AddRow(row));
    EXPECT_FALSE(resampler.Finish());
}
