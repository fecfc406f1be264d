/*
 * Reads a list of property values into the format records that the sheet's pages edit, and writes
 * the edited records back into the list. DoModal loads before the pages are added, and each value
 * read is also cloned into m_clones. Apply writes into the list at once and sets m_bApplied; after
 * that, Cancel puts the clones back, and OK puts them back and then stores the final state. Name,
 * type and transparency are held in the sheet's own members, not in the list, and are saved and
 * restored beside it. A value is replaced in its slot by a changed copy, not altered in place.
 */
#include "dialogs/PropertyListSheet.h"

#include "dialogs/FormatPages.h"
#include "dialogs/FormatSheetShared.h"
#include "dialogs/FormatRecordProperties.h"
#include "document/DiagramModel.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "model/BoolProperty.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineProperties.h"
#include "model/NumericProperty.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"


namespace {

// The list's values may be shared (the canvas defaults hand theirs to new
// components): a change goes into a copy that takes the old value's place.
void ReplaceValue(CPropertyValueList* pList, int nIndex, CProperty* pNew)
{
    // The slot owns one reference. The new value gets its reference here, so callers pass a fresh
    // clone without adding one, and the old value is released last, when the list no longer points
    // to it.
    CProperty* pOld = (*pList)[nIndex];
    pNew->AddRef();
    (*pList)[nIndex] = pNew;
    pOld->Release();
}

// Every value of the list of the kind takes the group's masked members.
template <class T>
void AssignAll(CPropertyValueList* pList, const T& group, int nMask)
{
    // An empty mask means nothing was changed, so the list keeps its present objects instead of
    // equal copies.
    if (!nMask)
        return;
    for (int i = 0; i < pList->GetSize(); ++i) {
        // Values are matched by class, not by id: in a list of font, fill, font, a font group
        // reaches slots 0 and 2. The cast of a null slot gives null, so empty slots are passed
        // over.
        if (dynamic_cast<T*>((*pList)[i])) {
            CProperty* pCopy = (*pList)[i]->Clone();
            // Members outside the mask keep what the clone took from the old value.
            pCopy->Assign(&group, nMask);
            ReplaceValue(pList, i, pCopy);
        }
    }
}

void SetAllLong(CPropertyValueList* pList, int nId, LONG value)
{
    // Matches by id because these settings are single numbers with no group class of their own.
    // The loop does not stop at the first match.
    for (int i = 0; i < pList->GetSize(); ++i) {
        CProperty* pValue = (*pList)[i];
        if (pValue && pValue->GetId() == nId) {
            CProperty* pCopy = pValue->Clone();
            pCopy->SetLongValue(value);
            ReplaceValue(pList, i, pCopy);
        }
    }
}

} // namespace

// The list is kept as a plain pointer and written through by OK, Cancel and Apply, so it must live
// until the dialog has ended.
CPropertyListSheet::CPropertyListSheet(CPropertyValueList* pList, CDiagramViewport* pViewport, LPCSTR pszTitle,
                                       CWnd* pParentWnd, int nStartPage)
    : CFormatSheet(nullptr, pViewport, pszTitle, MaskEditFlags | MaskLabel | MaskShape | MaskText, pParentWnd,
                   nStartPage),
      m_pList(pList)
{
}

INT_PTR CPropertyListSheet::DoModal()
{
    m_dwSheetFlags |= SheetShowHelp | SheetNoApply;
    if (m_pList)
        LoadFromPropertyList(m_pList, m_nPropertyMask);
    // StoreToPropertyList uses a record's page without testing it for null, so every record
    // created by the load must have its page by then.
    AddRecordPages();
    return CTreePropertySheet::DoModal();
}

void CFormatSheet::LoadFromPropertyList(CPropertyValueList* pList, int nMask)
{
    // These copies are taken before any page can change the members, since RestoreIfApplied relies
    // on them for the state before the first Apply.
    m_strSavedName = m_strName;
    m_strSavedType = m_strType;
    m_strSavedThird = m_strThird;
    m_nSavedTransparent = m_nTransparent;
    m_crSavedTransparency = m_crTransparency;
    if (nMask & MaskGeneral) {
        CreateGeneral();
        m_pGeneralRecord->bHasNameAndType = 1;
        m_pGeneralRecord->strName = m_strName;
        m_pGeneralRecord->strType = m_strType;
        if (nMask & MaskPicture) {
            m_pGeneralRecord->nTransparent = m_nTransparent;
            m_pGeneralRecord->crTransparency = m_crTransparency;
            m_pGeneralRecord->bHasPicture = 1;
            m_pGeneralRecord->nTransparentFlag = m_pGeneralRecord->nTransparencyColorFlag = 1;
        }
        // On loading, a flag of 1 says that the field has one known value. After a page's SaveData
        // the same flags tell which fields to write.
        m_pGeneralRecord->nNameFlag = m_pGeneralRecord->nTypeFlag = 1;
    }
    // Keeps a private copy for RestoreIfApplied. The added reference belongs to m_clones; without
    // it a release elsewhere could destroy the copy.
    auto remember = [this](CProperty* pValue) {
        CProperty* pCopy = pValue->Clone();
        pCopy->AddRef();
        m_clones.emplace_back(pCopy, pValue);
    };
    // One pass over the list, in which each value is claimed by the first group that recognises it
    // and then skipped by the rest through continue. A group whose mask bit is clear leaves its
    // values unread, and so they are not remembered either.
    for (int i = 0; i < pList->GetSize(); ++i) {
        CProperty* pValue = (*pList)[i];
        if (!pValue)
            continue;
        const int nId = pValue->GetId();
        if (nMask & MaskText) {
            int* pHas = nullptr;
            int* pField = nullptr;
            int* pFlag = nullptr;
            // The five numeric text settings differ only in the record fields they use, so each
            // case just picks three pointers for the shared merge below. CreateText has to come
            // first, as the pointers lead into the record. A repeated call must keep the existing
            // record, because the merge compares with what earlier values left there.
            switch (nId) {
            case PROPID_AUTOSIZE:
                CreateText(TRUETYPE_FONTTYPE);
                pHas = &m_pTextRecord->bHasAutoSize, pField = &m_pTextRecord->nAutoSize,
                pFlag = &m_pTextRecord->nAutoSizeFlag;
                break;
            case PROPID_MULTILINE:
                CreateText(TRUETYPE_FONTTYPE);
                pHas = &m_pTextRecord->bHasMultiline, pField = &m_pTextRecord->nMultiline,
                pFlag = &m_pTextRecord->nMultilineFlag;
                break;
            case PROPID_WORDBREAK:
                CreateText(TRUETYPE_FONTTYPE);
                pHas = &m_pTextRecord->bHasWordBreak, pField = &m_pTextRecord->nWordBreak,
                pFlag = &m_pTextRecord->nWordBreakFlag;
                break;
            case PROPID_HORZ_ALIGN:
                CreateText(TRUETYPE_FONTTYPE);
                pHas = &m_pTextRecord->bHasHorzAlign, pField = &m_pTextRecord->nHorzAlign,
                pFlag = &m_pTextRecord->nHorzAlignFlag;
                break;
            case PROPID_VERT_ALIGN:
                CreateText(TRUETYPE_FONTTYPE);
                pHas = &m_pTextRecord->bHasVertAlign, pField = &m_pTextRecord->nVertAlign,
                pFlag = &m_pTextRecord->nVertAlignFlag;
                break;
            default:
                break;
            }
            if (pHas) {
                remember(pValue);
                LONG value = 0;
                pValue->GetLongValue(&value);
                // The first value sets the flag, and a later one that differs clears it for good.
                // Values 1, 0, 0 give flags 1, 0, 0: the last equals the field by then, but
                // nothing sets the flag again. The field ends with the last value read.
                if (*pHas && *pField != value)
                    *pFlag = 0;
                else if (!*pHas)
                    *pFlag = 1;
                *pHas = 1;
                *pField = value;
                continue;
            }
            // Fonts are recognised by class, so this test comes after the settings known by id.
            if (CFontProperties* pFont = dynamic_cast<CFontProperties*>(pValue)) {
                remember(pValue);
                CreateText(TRUETYPE_FONTTYPE);
                LoadFontIntoRecord(m_pTextRecord.get(), *pFont, TRUE);
                continue;
            }
        }
        if (nMask & MaskShape) {
            // Line, fill and shadow values share one shape record, so CreateShape must preserve
            // what an earlier value has loaded.
            if (CLineProperties* pLine = dynamic_cast<CLineProperties*>(pValue)) {
                remember(pValue);
                CreateShape();
                LoadLineIntoRecord(m_pShapeRecord.get(), *pLine, TRUE);
                continue;
            }
            if (CFillProperties* pFill = dynamic_cast<CFillProperties*>(pValue)) {
                remember(pValue);
                CreateShape();
                LoadFillIntoRecord(m_pShapeRecord.get(), *pFill, TRUE);
                continue;
            }
            if (CShadowProperties* pShadow = dynamic_cast<CShadowProperties*>(pValue)) {
                remember(pValue);
                CreateShape();
                LoadShadowIntoRecord(m_pShapeRecord.get(), *pShadow, TRUE);
                continue;
            }
        }
        if (nMask & MaskEditFlags) {
            if (CEditProperties* pEdit = dynamic_cast<CEditProperties*>(pValue)) {
                remember(pValue);
                CreateGeneral();
                CGeneralFormatRecord* pRecord = m_pGeneralRecord.get();
                // Read-only overrides most permissions. With read-only and CanMove both set, the
                // record shows CanMove as 0, while select, stretch and contain are copied
                // unchanged.
                const LONG nReadOnly = pEdit->GetFlag(CEditProperties::SubEditReadOnly);
                const LONG nMove = pEdit->GetFlag(CEditProperties::SubCanMove) && !nReadOnly;
                pRecord->nEdit[CGeneralFormatRecord::CanEditProps] =
                    pEdit->GetFlag(CEditProperties::SubCanEditProps) && !nReadOnly;
                pRecord->nEdit[CGeneralFormatRecord::EditReadOnly] = nReadOnly;
                pRecord->nEdit[CGeneralFormatRecord::CanMove] = nMove;
                pRecord->nEdit[CGeneralFormatRecord::CanRotate] =
                    pEdit->GetFlag(CEditProperties::SubCanRotate) && !nReadOnly;
                pRecord->nEdit[CGeneralFormatRecord::CanScale] =
                    pEdit->GetFlag(CEditProperties::SubCanScale) && !nReadOnly;
                pRecord->nEdit[CGeneralFormatRecord::CanSelect] = pEdit->GetFlag(CEditProperties::SubCanSelect);
                pRecord->nEdit[CGeneralFormatRecord::CanStretch] = pEdit->GetFlag(CEditProperties::SubCanStretch);
                // Editing vertices also needs permission to move: CanEditVertices 1 with CanMove 0
                // gives 0.
                pRecord->nEdit[CGeneralFormatRecord::CanEditVertices] =
                    pEdit->GetFlag(CEditProperties::SubCanEditVertices) && !nReadOnly && nMove;
                pRecord->nEdit[CGeneralFormatRecord::CanContain] = pEdit->GetFlag(CEditProperties::SubCanContain);
                // Every edit flag is marked as known without any comparison, so a second edit
                // value in the list would simply overwrite the first.
                for (int& flag : pRecord->nEditFlag)
                    flag = 1;
                pRecord->bHasEditFlags = 1;
                continue;
            }
        }
        if (nMask & MaskLabel) {
            if (COrientationProperties* pOrientation = dynamic_cast<COrientationProperties*>(pValue)) {
                remember(pValue);
                CreateLabel();
                CLabelFormatRecord* pRecord = m_pLabelRecord.get();
                pRecord->nAnchor = pOrientation->GetControlPoint();
                pRecord->nDX = pOrientation->GetHorzSpacing();
                pRecord->nDY = pOrientation->GetVertSpacing();
                pRecord->nAnchorFlag = pRecord->nDXFlag = pRecord->nDYFlag = 1;
                // The switch that enables orientation is a separate value in the same list. It is
                // searched for from here, so it may stand before or after the orientation value;
                // without an orientation value it is not read at all.
                for (int j = 0; j < pList->GetSize(); ++j) {
                    CProperty* pEnable = (*pList)[j];
                    if (pEnable && pEnable->GetId() == PROPID_ENABLE_TEXT_ORIENTATION &&
                        dynamic_cast<CBoolProperty*>(pEnable)) {
                        // Remembered as well, because the store may change this value too.
                        remember(pEnable);
                        LONG value = 1;
                        pEnable->GetLongValue(&value);
                        pRecord->nOrientationEnabled = value;
                    }
                }
                continue;
            }
        }
    }
}

void CFormatSheet::StoreToPropertyList(CPropertyValueList* pList)
{
    // The viewport is needed as well as the list, since the font and line conversions below work
    // with its device context. Without either, nothing is written and the pages are not read.
    if (!pList || !m_pViewport)
        return;
    CViewportDC dc(m_pViewport, 1);
    if (CGeneralFormatRecord* pRecord = m_pGeneralRecord.get()) {
        // The page is read into its record first; the tests and conversions that follow use the
        // record alone.
        m_pGeneralPage->SaveData(pRecord);
        if (pRecord->bEnabled) {
            // The name goes to a sheet member, as no value in the list carries it, and only if its
            // flag is set.
            if (pRecord->bHasNameAndType && pRecord->nNameFlag)
                m_strName = pRecord->strName;
            if (pRecord->bHasPicture) {
                if (pRecord->nTransparentFlag)
                    m_nTransparent = pRecord->nTransparent;
                if (pRecord->nTransparencyColorFlag)
                    m_crTransparency = pRecord->crTransparency;
            }
            if (pRecord->bHasEditFlags) {
                CEditProperties edit(PROPID_EDIT);
                // The same pattern serves each group: a temporary value receives the record's
                // fields, the returned mask names the members to copy, and AssignAll spreads just
                // those over the list. The temporary itself does not enter the list.
                const int nMask = EditFromRecord(*pRecord, &edit);
                AssignAll(pList, edit, nMask);
            }
        }
    }
    if (CTextFormatRecord* pRecord = m_pTextRecord.get()) {
        m_pTextPage->SaveData(pRecord);
        if (pRecord->bEnabled) {
            if (pRecord->bHasFont) {
                CFontProperties font(PROPID_FONT);
                const int nMask = FontFromRecord(*pRecord, &font, &dc);
                AssignAll(pList, font, nMask);
            }
            // These settings are stored by id through SetAllLong, as they have no group object and
            // no mask. The bHas fields were set on loading when a value with that id was found.
            if (pRecord->bHasAutoSize)
                SetAllLong(pList, PROPID_AUTOSIZE, pRecord->nAutoSize);
            if (pRecord->bHasMultiline)
                SetAllLong(pList, PROPID_MULTILINE, pRecord->nMultiline);
            if (pRecord->bHasWordBreak)
                SetAllLong(pList, PROPID_WORDBREAK, pRecord->nWordBreak);
            if (pRecord->bHasHorzAlign)
                SetAllLong(pList, PROPID_HORZ_ALIGN, pRecord->nHorzAlign);
            if (pRecord->bHasVertAlign)
                SetAllLong(pList, PROPID_VERT_ALIGN, pRecord->nVertAlign);
        }
    }
    if (CShapeFormatRecord* pRecord = m_pShapeRecord.get()) {
        m_pShapePage->SaveData(pRecord);
        if (pRecord->bEnabled) {
            if (pRecord->bHasLine) {
                CLineProperties line(PROPID_LINE);
                const int nMask = LineFromRecord(*pRecord, &line, &dc);
                AssignAll(pList, line, nMask);
            }
            if (pRecord->bHasFill) {
                CFillProperties fill(PROPID_FILL);
                const int nMask = FillFromRecord(*pRecord, &fill);
                AssignAll(pList, fill, nMask);
            }
            if (pRecord->bHasShadow) {
                CShadowProperties shadow(PROPID_SHADOW);
                const int nMask = ShadowFromRecord(*pRecord, &shadow, false);
                AssignAll(pList, shadow, nMask);
            }
        }
    }
    if (CLabelFormatRecord* pRecord = m_pLabelRecord.get()) {
        m_pLabelPage->SaveData(pRecord);
        if (pRecord->bEnabled) {
            COrientationProperties orientation(PROPID_ORIENTATION);
            // The list holds one value: the page shows its own dX and dY.
            const int nMask = OrientationFromRecord(*pRecord, &orientation);
            AssignAll(pList, orientation, nMask);
            // The enabling switch lies in its own value, so the mask for the orientation group
            // cannot carry it.
            if (pRecord->nOrientationFlag)
                SetAllLong(pList, PROPID_ENABLE_TEXT_ORIENTATION, pRecord->nOrientationEnabled);
        }
    }
}

void CPropertyListSheet::RestoreIfApplied(CPropertyValueList* pList)
{
    // Until Apply has run, the list has not been written by this sheet and there is nothing to
    // undo.
    if (!m_bApplied || !pList)
        return;
    m_strName = m_strSavedName;
    m_strType = m_strSavedType;
    m_strThird = m_strSavedThird;
    m_nTransparent = m_nSavedTransparent;
    m_crTransparency = m_crSavedTransparency;
    // Each value read goes back as it was, in the place of its id.
    for (auto& clone : m_clones) {
        for (int i = 0; i < pList->GetSize(); ++i) {
            CProperty* pValue = (*pList)[i];
            if (pValue && pValue->GetId() == clone.first->GetId()) {
                // A clone of the stored copy goes in, so the copy in m_clones stays independent of
                // later changes to the list and can serve another restore.
                ReplaceValue(pList, i, clone.first->Clone());
                break;
            }
        }
    }
}

void CPropertyListSheet::OnOK()
{
    // The restore must come first, so the final state is written over the loaded values and not on
    // top of what an earlier Apply left.
    RestoreIfApplied(m_pList);
    StoreToPropertyList(m_pList);
}

// Takes back what Apply wrote; without an Apply the list is left as it is.
void CPropertyListSheet::OnCancel() { RestoreIfApplied(m_pList); }

void CPropertyListSheet::OnApply()
{
    // This mark is what lets a later Cancel or OK put the loaded values back.
    m_bApplied = 1;
    StoreToPropertyList(m_pList);
}
