#include "libraries/LibraryEnvironment.h"

#include <algorithm>

namespace {
CLibraryEnvironment& TheLibraryEnvironment()
{
    static CLibraryEnvironment environment;
    return environment;
}
} // namespace

const CLibraryEnvironment& GetLibraryEnvironment() { return TheLibraryEnvironment(); }

void SetLibraryEnvironment(const CLibraryEnvironment& environment)
{
    CLibraryEnvironment& e = TheLibraryEnvironment();
    e = environment;
    // The layout, the border and the line count index tables and size
    // cells: a value from the registry outside them is brought back in.
    e.nViewMode = std::clamp(e.nViewMode, 0, 3);
    e.nIconBorder = std::clamp(e.nIconBorder, 0, 2);
    e.nLabelLines = std::clamp(e.nLabelLines, 1, static_cast<int>(kLibraryMaxLabelLines));
}
