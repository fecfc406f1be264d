// Styles and layers as engine objects: their interface query and reference
// count, and editing a style's values through the installed sheet.
#include <string>

#include "DocumentTestSupport.h"
#include "document/Layer.h"
#include "document/Style.h"
#include "model/EngineGuids.h"
#include "model/LineProperties.h"
#include "model/PropertyIds.h"

namespace {

class CCountedStyle : public CStyle {
public:
    explicit CCountedStyle(int* pAlive) : CStyle("Counted"), m_pAlive(pAlive) { ++*m_pAlive; }
    ~CCountedStyle() override { --*m_pAlive; }

private:
    int* m_pAlive;
};

class CCountedLayer : public CLayer {
public:
    explicit CCountedLayer(int* pAlive) : CLayer("Counted"), m_pAlive(pAlive) { ++*m_pAlive; }
    ~CCountedLayer() override { --*m_pAlive; }

private:
    int* m_pAlive;
};

// Both kinds answer alike: the base id with the query part, the second id
// with the count part, their own id; nothing else. The last release frees.
template <class T>
void ExpectEngineObject(T* pObject, const GUID& ownId, void* pOwnPart, const int& nAlive)
{
    void* pOut = &pOut;
    EXPECT_TRUE(pObject->QueryInterface(IID_IEngineObject, &pOut));
    EXPECT_EQ(static_cast<IEngineObject*>(pObject), pOut);
    EXPECT_TRUE(pObject->QueryInterface(IID_IEngineObject2, &pOut));
    EXPECT_EQ(static_cast<IRefCount*>(pObject), pOut);
    EXPECT_TRUE(pObject->QueryInterface(ownId, &pOut));
    EXPECT_EQ(pOwnPart, pOut);
    EXPECT_FALSE(pObject->QueryInterface(IID_IGraphic, &pOut));
    EXPECT_EQ(nullptr, pOut);

    IRefCount* pCount = static_cast<IRefCount*>(pObject);
    EXPECT_EQ(1, pCount->AddRef());
    EXPECT_EQ(2, pCount->AddRef());
    EXPECT_EQ(1, pCount->Release());
    EXPECT_EQ(1, nAlive);
    EXPECT_EQ(0, pCount->Release());
    EXPECT_EQ(0, nAlive);
}

TEST(LayerStyleTest, StylesAndLayersAreCountedEngineObjects)
{
    int nStyles = 0;
    CCountedStyle* pStyle = new CCountedStyle(&nStyles);
    ExpectEngineObject(pStyle, IID_IStyle, static_cast<IEngineObject*>(pStyle), nStyles);

    int nLayers = 0;
    CCountedLayer* pLayer = new CCountedLayer(&nLayers);
    ExpectEngineObject(pLayer, IID_ILayer, static_cast<ILayer*>(pLayer), nLayers);

    // An uncounted object, as the diagram's lists hold them, is not freed by
    // a stray release.
    CLayer listed;
    EXPECT_EQ(0, static_cast<IRefCount*>(&listed)->Release());
    // A copy starts uncounted.
    CStyle original("S");
    original.AddRef();
    CStyle* pCopy = original.Clone();
    EXPECT_EQ(0, pCopy->GetRefCount());
    delete pCopy;
}

struct EditorCall {
    static int s_nCalls;
    static std::string s_title;
    static BOOL Edit(CDocument*, CPropertyValueList* pValues, LPCSTR pszTitle)
    {
        ++s_nCalls;
        s_title = pszTitle;
        // The sheet edits the style's own values in place.
        for (int i = 0; i < pValues->GetSize(); ++i) {
            if (CLineProperties* pLine = dynamic_cast<CLineProperties*>((*pValues)[i]))
                pLine->SetLineColor(RGB(4, 5, 6));
        }
        return TRUE;
    }
};
int EditorCall::s_nCalls = 0;
std::string EditorCall::s_title;

TEST(LayerStyleTest, EditingAStyleGoesThroughTheInstalledSheet)
{
    CStyle style("Mine");
    StylePropertiesEditor pfnBefore = SetStylePropertiesEditor(nullptr);
    EXPECT_FALSE(style.EditProperties(nullptr));

    SetStylePropertiesEditor(&EditorCall::Edit);
    EXPECT_TRUE(style.EditProperties(nullptr));
    EXPECT_EQ(1, EditorCall::s_nCalls);
    EXPECT_EQ("Style properties", EditorCall::s_title);
    EXPECT_EQ(RGB(4, 5, 6), dynamic_cast<CLineProperties*>(style.FindValue(PROPID_LINE))->GetLineColor());
    SetStylePropertiesEditor(pfnBefore);
}

} // namespace
