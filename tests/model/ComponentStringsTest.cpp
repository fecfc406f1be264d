// The names and descriptions that every component describes come from the
// string table in pairs (name n, description n + 1).
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "model/ComponentTestSupport.h"
#include "model/PropertyDescriptor.h"
#include "model/PropertyIds.h"
#include "resources/resource.h"

namespace {

std::wstring LoadText(UINT nId)
{
    wchar_t buffer[512] = {};
    // Reads from the running executable, so the test program itself must carry the string table.
    // LoadStringW returns the characters copied without the terminator, and 0 for a missing id,
    // which becomes an empty string.
    const int nLength = LoadStringW(GetModuleHandleA(nullptr), nId, buffer, 512);
    return std::wstring(buffer, nLength > 0 ? nLength : 0);
}

} // namespace

TEST(ComponentStrings, DescriptorsTakeTheirNameAndTheDescriptionAfterItFromTheTable)
{
    // Only name ids are listed, as each description is looked up at the next id.
    const struct {
        int nPropId;
        UINT nName;
    } pairs[] = {
        {PROPID_EDIT, IDS_PROP_EDIT},
        {PROPID_TYPE, IDS_PROP_TYPE},
        {PROPID_NAME, IDS_PROP_NAME},
        {PROPID_STYLE, IDS_PROP_STYLE},
        {PROPID_SHADOW, IDS_PROP_SHADOW},
        {PROPID_LAYER, IDS_PROP_LAYER},
        {PROPID_LAYER_FLAGS, IDS_PROP_LAYERFLAGS},
        {PROPID_VISIBLE, IDS_PROP_VISIBLE},
    };
    CComponent* pComponent = NewHeld<CComponent>();
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.nPropId);
        CPropertyDescriptor* pDescriptor = pComponent->FindDescriptor(pair.nPropId);
        ASSERT_NE(nullptr, pDescriptor);
        const std::wstring name = LoadText(pair.nName);
        const std::wstring description = LoadText(pair.nName + 1);
        // Checked first, since a string missing from the table would otherwise match an equally
        // empty name or description.
        EXPECT_FALSE(name.empty());
        EXPECT_FALSE(description.empty());
        EXPECT_EQ(name, pDescriptor->PeekName());
        // GetDescription hands out a BSTR that the caller frees, while the text from PeekName
        // stays the descriptor's.
        BSTR copy = pDescriptor->GetDescription();
        EXPECT_EQ(description, copy);
        ::SysFreeString(copy);
    }
    pComponent->Release();
}
