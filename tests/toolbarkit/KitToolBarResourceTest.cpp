// The toolbar resource reader takes the standard layout and refuses bytes
// that are cut short, name more buttons than they hold, or are of another
// version, without reading past their end.
#include <gtest/gtest.h>

#include <vector>

#include "resources/resource.h"
#include "toolbarkit/KitToolBarResource.h"

namespace {

std::vector<BYTE> Words(std::initializer_list<WORD> words)
{
    std::vector<BYTE> bytes;
    for (WORD w : words) {
        bytes.push_back(static_cast<BYTE>(w & 0xFF));
        bytes.push_back(static_cast<BYTE>(w >> 8));
    }
    return bytes;
}

TEST(KitToolBarResource, ReadsTheStandardLayout)
{
    std::vector<BYTE> bytes = Words({1, 16, 15, 4, 100, 0, 101, 0xE800});
    CKitToolBarResource resource;
    ASSERT_TRUE(resource.Parse(bytes.data(), static_cast<DWORD>(bytes.size())));
    EXPECT_EQ(16, resource.m_wWidth);
    EXPECT_EQ(15, resource.m_wHeight);
    EXPECT_EQ((std::vector<UINT>{100, 0, 101, 0xE800}), resource.m_items);
    EXPECT_EQ(3, resource.GetImageCount());
}

TEST(KitToolBarResource, RefusesMalformedBytes)
{
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    } cases[] = {
        {"count beyond the bytes", Words({1, 16, 15, 3, 100, 101})},
        {"hostile count", Words({1, 16, 15, 0xFFFF, 100})},
        {"version 2", Words({2, 16, 15, 1, 100})},
        {"zero width", Words({1, 0, 15, 1, 100})},
        {"zero height", Words({1, 16, 0, 1, 100})},
        {"huge button", Words({1, 4000, 15, 1, 100})},
    };
    for (const Case& c : cases) {
        CKitToolBarResource resource;
        EXPECT_FALSE(resource.Parse(c.bytes.data(), static_cast<DWORD>(c.bytes.size()))) << c.name;
        EXPECT_TRUE(resource.m_items.empty()) << c.name;
    }
    // Every cut of a good resource short of its last item is refused; the
    // copy on the heap lets a read past the cut show.
    std::vector<BYTE> good = Words({1, 16, 15, 3, 100, 0, 101});
    for (size_t cut = 0; cut < good.size(); cut++) {
        std::vector<BYTE> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        CKitToolBarResource resource;
        EXPECT_FALSE(resource.Parse(part.empty() ? nullptr : part.data(), static_cast<DWORD>(cut))) << cut;
    }
}

TEST(KitToolBarResource, LoadsFromTheProgramsResources)
{
    CKitToolBarResource resource;
    ASSERT_TRUE(resource.Load(IDR_KIT_TEST_TOOLBAR));
    EXPECT_EQ((std::vector<UINT>{ID_KIT_TEST_RED, ID_KIT_TEST_GREEN, 0, ID_KIT_TEST_BLUE, ID_KIT_TEST_CROSS}),
              resource.m_items);
    EXPECT_FALSE(resource.Load(IDR_KIT_TEST_TRUNCATED));
    EXPECT_FALSE(resource.Load(IDR_KIT_TEST_BADVERSION));
    EXPECT_FALSE(resource.Load(9999));
}

} // namespace
