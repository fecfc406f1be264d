// The diagram's editing operations on property values, names and texts.
#include "document/DiagramModel.h"

#include <memory>

#include "document/CommandTypes.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "shapes/TextComponent.h"

namespace {

// Builds a fresh group of the kind, lets fn set one member, and sets the
// members selected by the mask on every component of the list.
template <class TGroup, class F>
void SetGroupMember(CDiagramModel* pModel, CComponentList* pList, int nMask, F fn)
{
    if (!pList || pList->GetSize() == 0)
        return;
    // The group is built with default values and fn then sets one member. The mask must name that
    // same member and no other, or the defaults of the rest would be written over the components'
    // own values.
    std::unique_ptr<TGroup> group(new TGroup);
    fn(*group);
    // A plain pointer is passed, since the group stays owned here and is destroyed when this
    // function returns.
    pModel->SetComponentsProperty(pList, group.get(), nMask);
    pModel->SetChangedFlag(1);
}

} // namespace

// Hands the same value and mask to each component in list order. An empty or null list, or a null
// value, returns before the changed flag is touched. No listener is told from here, so a caller
// that needs a notification fires it itself.
void CDiagramModel::SetComponentsProperty(CComponentList* pList, const CProperty* pValue, int nMask)
{
    if (!pList || !pValue || pList->GetSize() == 0)
        return;
    // The size is read again on each pass, so a list that gets shorter while the properties are
    // set is not read past its end.
    for (int i = 0; i < pList->GetSize(); ++i) {
        if ((*pList)[i])
            (*pList)[i]->SetProperty(pValue, nMask);
    }
    SetChangedFlag(1);
}

// A null component is ignored. Unlike the property setters, this method does not raise the changed
// flag itself.
void CDiagramModel::SetComponentName(CComponent* pComponent, LPCSTR pszName)
{
    if (pComponent)
        pComponent->SetName(pszName);
}

// The texts changed are the diagram's direct children, whatever pList holds; the list serves only
// as the content of the notification. With two texts at the top level and a third inside a group,
// two are changed.
void CDiagramModel::SetTextOfAllTexts(CComponentList* pList, LPCSTR pszText)
{
    for (int i = 0; i < GetChildCount(); ++i) {
        CTextComponent* pText = dynamic_cast<CTextComponent*>(GetChild(i));
        if (!pText)
            continue;
        // The order matters: the size is fitted to the new text, and the bounds are then updated
        // from the new size.
        pText->SetText(pszText);
        pText->AutoSize(TEXTSIZE_KEEP_CENTER, nullptr);
        pText->UpdateBounds(nullptr, TRUE);
    }
    // Fired once after the loop, so a listener finds every text already changed and resized.
    NotifyComponents(pList, NOTIFY_COMPONENTS_CHANGED);
}

void CDiagramModel::SetLineColor(CComponentList* pList, COLORREF color)
{
    // The lambda captures by value and runs before SetGroupMember returns. The remaining setters
    // follow the same pattern, each pairing one member with its mask.
    SetGroupMember<CLineProperties>(this, pList, CLineProperties::MaskColor,
                                    [=](CLineProperties& line) { line.SetLineColor(color); });
}

void CDiagramModel::SetLineWidth(CComponentList* pList, int nWidth)
{
    // The width goes in as a logical width and is not checked or limited here.
    SetGroupMember<CLineProperties>(this, pList, CLineProperties::MaskWidth,
                                    [=](CLineProperties& line) { line.SetLogicalWidth(nWidth); });
}

void CDiagramModel::SetLineStyle(CComponentList* pList, int nStyle)
{
    SetGroupMember<CLineProperties>(this, pList, CLineProperties::MaskStyle,
                                    [=](CLineProperties& line) { line.SetLineStyle(nStyle); });
}

void CDiagramModel::SetFillColor(CComponentList* pList, COLORREF color)
{
    SetGroupMember<CFillProperties>(this, pList, CFillProperties::MaskFillColor,
                                    [=](CFillProperties& fill) { fill.SetFillColor(color); });
}

void CDiagramModel::SetFillStyle(CComponentList* pList, int nStyle)
{
    SetGroupMember<CFillProperties>(this, pList, CFillProperties::MaskFillStyle,
                                    [=](CFillProperties& fill) { fill.SetFillStyle(nStyle); });
}

void CDiagramModel::SetFillHatch(CComponentList* pList, int nHatch)
{
    SetGroupMember<CFillProperties>(this, pList, CFillProperties::MaskFillHatch,
                                    [=](CFillProperties& fill) { fill.SetFillHatch(nHatch); });
}

void CDiagramModel::SetFillImage(CComponentList* pList, IFillPicture* pImage)
{
    // Only the pointer is captured, and this method adds no reference to the picture. A null
    // pointer is passed on like any other.
    SetGroupMember<CFillProperties>(this, pList, CFillProperties::MaskImage,
                                    [=](CFillProperties& fill) { fill.SetFillImage(pImage); });
}

void CDiagramModel::SetFontName(CComponentList* pList, LPCSTR pszFaceName)
{
    // The lambda holds the pointer and not the characters, which is enough because it is called
    // while the caller's string is still in scope.
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskFaceName,
                                    [=](CFontProperties& font) { font.SetFaceName(pszFaceName); });
}

void CDiagramModel::SetFontSize(CComponentList* pList, int nPoints)
{
    // The size is passed on as given, without conversion or a range check in this method.
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskSize,
                                    [=](CFontProperties& font) { font.SetSize(nPoints); });
}

void CDiagramModel::SetFontColor(CComponentList* pList, COLORREF color)
{
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskColor,
                                    [=](CFontProperties& font) { font.SetFontColor(color); });
}

void CDiagramModel::SetFontWeight(CComponentList* pList, int nWeight)
{
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskWeight,
                                    [=](CFontProperties& font) { font.SetWeight(nWeight); });
}

void CDiagramModel::SetFontItalic(CComponentList* pList, BOOL bItalic)
{
    // The mask limits the change to the italic flag, so components of mixed fonts keep their own
    // face, size and weight.
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskItalic,
                                    [=](CFontProperties& font) { font.SetItalic(bItalic); });
}

void CDiagramModel::SetFontUnderline(CComponentList* pList, BOOL bUnderline)
{
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskUnderline,
                                    [=](CFontProperties& font) { font.SetUnderline(bUnderline); });
}

void CDiagramModel::SetFontStrikeout(CComponentList* pList, BOOL bStrikeout)
{
    SetGroupMember<CFontProperties>(this, pList, CFontProperties::MaskStrikeOut,
                                    [=](CFontProperties& font) { font.SetStrikeOut(bStrikeout); });
}
