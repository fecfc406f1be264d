// Mutated pictures and metafiles through every picture loader: whatever a
// loader accepts is drawn, stored and copied without a crash, a hang or a
// runaway allocation. One test per loader, so that one can be run alone.
#include <gtest/gtest.h>

#include <cstdio>

#include "MutationRun.h"
#include "MutationSeeds.h"
#include "images/Dib.h"
#include "images/PictureDib.h"
#include "images/PictureTestUtil.h"
#include "images/RasterImage.h"
#include "model/ModelTestSupport.h"

// A picture format's reader, named for the test.
struct RasterLoader {
    const char* name;
    DWORD type;
};

class RasterMutation : public testing::TestWithParam<RasterLoader> {};

namespace {

const RasterLoader kRasterLoaders[] = {{"Bmp", RIT_BMP}, {"Gif", RIT_GIF}, {"Jpg", RIT_JPG}, {"Png", RIT_PNG},
                                       {"Ico", RIT_ICO}, {"Tif", RIT_TIF}, {"Tga", RIT_TGA}, {"Pcx", RIT_PCX}};

// The picture reader of the format; an accepted picture is copied, written
// again by the format's writer (BMP for a format without one) and drawn.
bool RunRaster(DWORD type, const MutationBytes& input)
{
    const char* pszPath = WriteInputFile(input, ".bin");
    CRasterImage image;
    FILE* pFile = std::fopen(pszPath, "rb");
    const BOOL bDecoded = image.Decode(pFile, type);
    if (pFile)
        std::fclose(pFile);
    if (!bDecoded)
        return false;
    SetMutationStage("copying");
    CRasterImage copy(image, true, true);
    SetMutationStage("storing");
    if (!image.Save("mutation-output.bin", type == RIT_PCX ? static_cast<DWORD>(RIT_BMP) : type))
        image.Save("mutation-output.bin", RIT_BMP);
    SetMutationStage("converting to a DIB");
    CDib dib;
    if (dib.FromRasterImage(&image))
        DrawStoreAndCopy(dib);
    return true;
}

} // namespace

TEST_P(RasterMutation, AcceptedPicturesDrawStoreAndCopy)
{
    const RasterLoader loader = GetParam();
    RunMutations(std::string("Raster") + loader.name, RasterSeeds(loader.type),
                 [&](const MutationBytes& input) { return RunRaster(loader.type, input); });
}

INSTANTIATE_TEST_SUITE_P(Formats, RasterMutation, testing::ValuesIn(kRasterLoaders),
                         [](const testing::TestParamInfo<RasterLoader>& info) { return std::string(info.param.name); });

// The program's picture loader: its own BMP reader first, then the reader of
// the file's extension.
TEST(PictureMutation, DibFileLoader)
{
    std::vector<MutationBytes> seeds = RasterSeeds(RIT_BMP);
    RunMutations("DibFile", seeds, [](const MutationBytes& input) {
        std::unique_ptr<CDib> dib(CDib::Load(WriteInputFile(input, ".bmp"), TRUE));
        if (!dib)
            return false;
        DrawStoreAndCopy(*dib);
        return true;
    });
}

// A picture as archives hold it: a whole BMP file image.
TEST(PictureMutation, DibArchive)
{
    std::vector<MutationBytes> seeds;
    for (WORD bpp : {1, 4, 8, 24}) {
        std::unique_ptr<CDib> dib = MakeSeedDib(bpp);
        seeds.push_back(Stored([&](CArchive& ar) { dib->Serialize(ar); }));
    }
    RunMutations("DibArchive", seeds, [](const MutationBytes& input) {
        CDib dib;
        if (LoadRefused(input, [&](CArchive& ar) { dib.Serialize(ar); }))
            return false;
        DrawStoreAndCopy(dib);
        return true;
    });
}

// An icon file drawn over a background colour.
TEST(PictureMutation, IconPicture)
{
    RunMutations("IconPicture", RasterSeeds(RIT_ICO), [](const MutationBytes& input) {
        CPictureDib picture;
        if (!picture.LoadIconFile(WriteInputFile(input, ".ico"), RGB(0, 128, 128)))
            return false;
        DrawStoreAndCopy(picture);
        return true;
    });
}

// A metafile file played into a picture.
static bool RunMetafilePicture(const MutationBytes& input)
{
    CPictureDib picture;
    if (!picture.LoadMetafile(WriteInputFile(input, ".emf")))
        return false;
    DrawStoreAndCopy(picture);
    return true;
}

TEST(PictureMutation, MetafilePicture) { RunMutations("MetafilePicture", MetafileSeeds(), RunMetafilePicture); }

TEST(PictureFoundInputs, MetafilesPlayWithinTheLimits)
{
    RunFoundInputs("MetafilePicture", FoundMetafileInputs(), RunMetafilePicture);
}

// A PNG of a few hundred bytes whose text chunk claims a gigabyte: the
// library took it at its word for 18 seconds and a gigabyte.
TEST(PictureFoundInputs, PngChunksThatClaimTooMuchAreRefusedCheaply)
{
    std::vector<MutationBytes> inputs;
    for (const MutationBytes& seed : RasterSeeds(RIT_PNG)) {
        const size_t kAfterHeader = 8 + 25; // the signature and the IHDR chunk
        ASSERT_GT(seed.size(), kAfterHeader);
        MutationBytes input(seed.begin(), seed.begin() + kAfterHeader);
        const unsigned char chunk[] = {0x40, 0x00, 0x00, 0x00, 'i', 'T', 'X', 't', 'T', 'i', 't', 'l', 'e', 0, 0, 0};
        input.insert(input.end(), chunk, chunk + sizeof chunk);
        input.insert(input.end(), seed.begin() + kAfterHeader, seed.end());
        inputs.push_back(input);
    }
    RunFoundInputs("RasterPng", inputs, [](const MutationBytes& input) { return RunRaster(RIT_PNG, input); });
}
