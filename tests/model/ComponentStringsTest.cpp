// The names and descriptions that every component describes come from the
// string table in pairs (name n, description n + 1).
#include <gtest/gtest.h>

#include <windows.h>

#include "resources/resource.h"

namespace {

std::string LoadText(UINT nId)
{
    char buffer[512] = {};
    const int nLength = LoadStringA(GetModuleHandleA(nullptr), nId, buffer, sizeof(buffer));
    return std::string(buffer, nLength > 0 ? nLength : 0);
}

} // namespace

TEST(ComponentStrings, NamesAndDescriptionsComeInPairs)
{
    struct Pair {
        UINT nName;
        const char* pszName;
        const char* pszDescription;
    };
    const Pair pairs[] = {
        {IDS_PROP_SHADOW, "Shadow", "Indicates is component shadowed"},
        {IDS_PROP_EDIT, "Edit", "Returns/sets the values that determine the edit properties of a component."},
        {IDS_PROP_TYPE, "Type", "Returns/sets a value that describes the component's type."},
        {IDS_PROP_NAME, "Name", "Returns/sets a value that determines a component's name."},
        {IDS_PROP_STYLE, "Style", "Returns/sets a style which determines a object's properties."},
        {IDS_PROP_LAYER, "Layer", "Layer"},
        {IDS_PROP_LAYERFLAGS, "Layer flags", "Layer flags"},
        {IDS_PROP_VISIBLE, "Visible", "Returns/sets a value that determines if a componet is visible."},
        {IDS_PROP_LINE, "Line", "Returns/sets the values that determine the line properties of a component."},
        {IDS_PROP_FILL, "Fill", "Returns/sets the values that determine the fill properties of a component."},
        {IDS_PROP_FONT, "Font", "Returns/sets the values that determine the font properties of a component."},
    };
    for (const Pair& pair : pairs) {
        EXPECT_EQ(pair.pszName, LoadText(pair.nName)) << pair.nName;
        EXPECT_EQ(pair.pszDescription, LoadText(pair.nName + 1)) << pair.nName;
    }
    EXPECT_EQ("Basic Style", LoadText(IDS_STYLE_BASIC));
}
