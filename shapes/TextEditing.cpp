// Editing a text in place: the edit control over the component, its style,
// font and place, the text taken back, and the turn put aside while typing.
#include <algorithm>
#include <climits>
#include <memory>

#include "framework/Brush.h"
#include "framework/DC.h"
#include "framework/Rect.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/Geometry.h"
#include "model/PropertyIds.h"
#include "shapes/ITextEditorViewport.h"
#include "shapes/TextComponent.h"
#include "model/OwnGroup.h"

namespace {

const DWORD kEditorBaseStyle = WS_CHILD | WS_CLIPSIBLINGS | ES_MULTILINE | ES_AUTOVSCROLL;
const DWORD kSelectAllEnd = 0xFFFF;
const DWORD kSystemColor = 0xFFFFFFFF;

// A margin in logical units as device pixels along the horizontal axis.
int HorizontalDeviceLength(CDC* pDC, LONG length)
{
    SIZE size = {length, 0};
    pDC->LPtoDP(&size);
    return size.cx;
}

} // namespace

CString CTextComponent::GetLayoutText() const
{
    if (m_pEditor && m_pEditor->GetSafeHwnd())
        return m_pEditor->GetWindowText();
    return m_text;
}

CString CTextComponent::GetEditText() const
{
    if (!m_pEditor || !::IsWindow(m_pEditor->GetSafeHwnd()))
        return CString();
    return m_pEditor->GetWindowText();
}

void CTextComponent::GetHandles(CPointVector& points, int nKind)
{
    if (m_pEditor) {
        points.clear();
        return;
    }
    CShapeComponent::GetHandles(points, nKind);
}

DWORD CTextComponent::GetEditorStyle()
{
    DWORD style = kEditorBaseStyle;
    switch (ReadLongOr(PROPID_HORZ_ALIGN, TEXTFLAG_CENTER)) {
    case 0:
        style |= ES_LEFT;
        break;
    case 2:
        style |= ES_RIGHT;
        break;
    default:
        style |= ES_CENTER;
        break;
    }
    // Only a multi-line text that wraps at words lets the editor wrap.
    if (ReadLongOr(PROPID_MULTILINE, 0) == 0 || ReadLongOr(PROPID_WORDBREAK, 0) == 0)
        style |= ES_AUTOHSCROLL;
    return style;
}

CFont* CTextComponent::CreateEditorFont(ITextEditorViewport* pViewport)
{
    CFontProperties* pGroup = OwnGroup<CFontProperties>(*this, PROPID_FONT);
    if (!pGroup)
        return nullptr;
    std::unique_ptr<CFontProperties> copy(static_cast<CFontProperties*>(pGroup->Clone()));
    SIZE zoom = {100, 100};
    if (pViewport)
        pViewport->GetZoom(&zoom);
    const long long scaled = static_cast<long long>(copy->GetPointSize()) * zoom.cy / 100;
    // The group keeps its size where it refuses the scaled one.
    if (scaled <= INT_MAX && scaled >= INT_MIN)
        copy->SetSize(static_cast<LONG>(scaled), nullptr);
    return copy->CreateFont(nullptr);
}

BOOL CTextComponent::BeginEdit(ITextEditorViewport* pViewport)
{
    // A second edit of the same text starts from the first one's end, so
    // that the turn put aside is not lost.
    EndEdit();
    CWnd* pHost = pViewport ? pViewport->GetHostWnd() : nullptr;
    if (!pHost)
        return FALSE;
    std::unique_ptr<CTextEditWnd> editor(new CTextEditWnd(this));
    if (!editor->Create(GetEditorStyle(), RECT{0, 0, 0, 0}, pHost, IDC_TEXT_EDITOR))
        return FALSE;
    m_pEditor = std::move(editor);
    m_pEditor->FmtLines(TRUE);
    m_pEditor->SetWindowText(m_text);
    m_pEditorFont.reset(CreateEditorFont(pViewport));
    m_pEditor->SetFont(m_pEditorFont ? static_cast<HFONT>(*m_pEditorFont) : nullptr, TRUE);
    m_pEditor->SetSel(0, kSelectAllEnd);
    m_pEditor->ScrollCaret();

    m_nEditAngle = GetRotationAngle();
    if (m_nEditAngle != 0) {
        float cx, cy;
        GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        Rotate(-m_nEditAngle, cx, cy, 1, 1);
    }
    return TRUE;
}

void CTextComponent::SetEditText(LPCSTR pszText)
{
    if (m_pEditor)
        m_pEditor->SetWindowText(pszText ? pszText : "");
}

void CTextComponent::CommitEdit()
{
    if (!m_pEditor || !::IsWindow(m_pEditor->GetSafeHwnd()))
        return;
    SetText(m_pEditor->GetWindowText());
    UpdateBounds(nullptr, FALSE);
}

void CTextComponent::EndEdit()
{
    if (!m_pEditor)
        return;
    const int nAngle = m_nEditAngle;
    m_nEditAngle = 0;
    m_pEditor.reset();
    m_pEditorFont.reset();
    if (nAngle != 0) {
        float cx, cy;
        GetAnchorPointF(HANDLE_CENTER, &cx, &cy);
        Rotate(nAngle, cx, cy, 1, 1);
    }
}

void CTextComponent::RefreshEditor(ITextEditorViewport* pViewport)
{
    if (!m_pEditor || !pViewport)
        return;
    if (!m_pEditor->ReplaceStyle(GetEditorStyle()))
        return;
    DWORD dwStart = 0, dwEnd = 0;
    m_pEditor->GetSel(dwStart, dwEnd);
    const CString strText = m_pEditor->GetWindowText();
    m_pEditor->FmtLines(TRUE);
    m_pEditor->SetWindowText(strText);
    // The window lets go of the old font before it is deleted.
    std::unique_ptr<CFont> font(CreateEditorFont(pViewport));
    m_pEditor->SetFont(font ? static_cast<HFONT>(*font) : nullptr, TRUE);
    m_pEditorFont = std::move(font);
    m_pEditor->SetSel(dwStart, dwEnd);
    m_pEditor->ScrollCaret();
}

HBRUSH CTextComponent::ApplyFill(CDC* pDC)
{
    CFillProperties* pFill = OwnGroup<CFillProperties>(*this, PROPID_FILL);
    if (!pFill)
        return nullptr;
    const DWORD color = pFill->GetFillColor();
    pDC->SetBkColor(color == kSystemColor ? ::GetSysColor(COLOR_WINDOW) : color);
    CBrush* pBrush = pFill->GetBrush(pDC);
    return pBrush ? static_cast<HBRUSH>(pBrush->GetSafeHandle()) : nullptr;
}

void CTextComponent::PositionEditor(CDC* pDC)
{
    if (!m_pEditor || !m_pEditor->GetSafeHwnd())
        return;
    const HWND hEditor = m_pEditor->GetSafeHwnd();
    ::ShowWindow(hEditor, SW_HIDE);

    RECT r = GetBoundsRect();
    SIZE text, border;
    MeasureText(&text, pDC);
    GetBorderSize(&border, pDC);
    r.left += std::max<LONG>(1, border.cx / 2);
    r.top += std::max<LONG>(1, border.cy / 2);
    r.right -= std::max<LONG>(1, border.cx - border.cx / 2);
    r.bottom -= std::max<LONG>(1, border.cy - border.cy / 2);

    // The editor is one text block high wherever the block stands.
    const DWORD flags = GetTextFlags();
    if (flags & TEXTFLAG_VCENTER) {
        r.top += (r.bottom - r.top - text.cy) / 2;
        r.bottom = r.top + text.cy;
    } else if (flags & TEXTFLAG_BOTTOM) {
        r.top = r.bottom - text.cy;
    } else {
        r.bottom = r.top + text.cy;
    }

    RECT margins;
    GetTextMargins(&margins, pDC);
    LONG left = std::min<LONG>((r.right - text.cx - r.left) / 2 - 1, margins.left - 1);
    LONG right = std::min<LONG>(r.right - text.cx - r.left - left - 1, margins.right - 1);
    if ((flags & TEXTFLAG_SINGLELINE) || !(flags & TEXTFLAG_WORDBREAK)) {
        if (flags & TEXTFLAG_CENTER)
            left = right = 0;
        else if (flags & TEXTFLAG_RIGHT)
            left = 0;
    }
    // A text wider than its box leaves no room: the margins stop at 0
    // rather than wrapping round to tens of thousands of pixels.
    m_pEditor->SetMargins(std::max(0, HorizontalDeviceLength(pDC, left)),
                          std::max(0, HorizontalDeviceLength(pDC, right)));

    CRect device(r);
    pDC->LPtoDP(&device);
    device.NormalizeRect();
    ::MoveWindow(hEditor, device.left, device.top, device.Width(), device.Height(), TRUE);
    ::ShowWindow(hEditor, SW_SHOW);
    ::SetFocus(hEditor);
}
