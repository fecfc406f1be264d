// The valid inputs that the mutations start from, made by the program's own
// writers (and by hand for the layouts no writer makes), and the steps every
// accepted picture or component goes through.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "Mutator.h"

class CArchive;
class CComponent;
class CDib;
class CRasterImage;

// A small picture of the depth (1, 4, 8 or 24 bits; 24 with an alpha plane
// when bAlpha), odd-sized so that rows need padding.
std::unique_ptr<CRasterImage> MakeSeedImage(WORD bpp, bool bAlpha, LONG width = 23, LONG height = 17);

// The seed files of a picture format (RasterImageType): the program's writer
// at each depth it takes, and the hand-made layouts of the readers.
std::vector<MutationBytes> RasterSeeds(DWORD type);

// The picture as a CDib, 8 bits with a palette.
std::unique_ptr<CDib> MakeSeedDib(WORD bpp = 8);

// Enhanced metafiles recorded through a CMetaFileDC: shapes, text, a picture.
std::vector<MutationBytes> MetafileSeeds();
HENHMETAFILE MakeSeedMetafile(int nKind);

// Metafiles of the kinds that once crashed the system's player or took it
// past the limits, each a small picture with records put in: a restore to
// the lowest level, drawing records millions of pixels long with a dashed
// or wide pen or a turning transform, and the other far-reaching records
// the bounded player leaves out.
std::vector<MutationBytes> FoundMetafileInputs();

// A file of the test's working folder with the bytes; answers its name.
const char* WriteInputFile(const MutationBytes& bytes, const char* pszExtension);

// Whether load(ar) over the bytes ends in a framework exception: the way an
// archive reader refuses its input.
bool LoadRefused(const MutationBytes& bytes, const std::function<void(CArchive&)>& load);

// The steps after an accepted picture: drawn at its own size into a bounded
// DIB section, plain and with a colour key, its mask region made; stored in
// an archive and read back; copied.
void DrawStoreAndCopy(CDib& dib);

// The same for a component tree: drawn at 100 % with its device sizes
// updated, stored in an archive, cloned.
void DrawStoreAndCopy(CComponent* pComponent);
