/*
 * Puts combo boxes on a toolbar through button objects that carry a command, a window style and a
 * width. CreateFormatComboButton picks the button class for a command; CreateCombo later asks that
 * class for its box through NewCombo, makes the window and calls OnComboCreated, which may fill
 * the list. From then on NotifyCommand turns the box's notification codes into calls on it. The
 * button owns the box, and its methods treat a box whose window is gone like no box at all.
 */
#include "toolbars/FormatComboButton.h"

#include "resources/res_app.h"
#include "toolbars/ToolBarBoxes.h"
#include "toolbars/ToolBarMetrics.h"

IMPLEMENT_DYNCREATE(CFormatComboButton, CKitToolbarButton)

CFormatComboButton::CFormatComboButton(UINT nID, DWORD dwStyle, int nWidth)
    : CKitToolbarButton(nID, -1, nullptr), m_dwStyle(dwStyle), m_nWidth(nWidth)
{
}

// The cast fails for a button of another kind, and then only the base part is copied. m_pCombo is
// left alone, so a box this button already has stays, with the style and size it was made with.
void CFormatComboButton::CopyFrom(const CKitToolbarButton& src)
{
    CKitToolbarButton::CopyFrom(src);
    if (const auto* pSrc = dynamic_cast<const CFormatComboButton*>(&src)) {
        m_dwStyle = pSrc->m_dwStyle;
        m_nWidth = pSrc->m_nWidth;
    }
}

CFormatComboButton::~CFormatComboButton()
{
    // The window is destroyed here while the box object is still whole, so its own overrides can
    // still handle the closing messages; m_pCombo deletes the object afterwards. A box whose
    // window has already gone needs only the deletion.
    if (m_pCombo != nullptr && m_pCombo->m_hWnd != nullptr)
        m_pCombo->DestroyWindow();
}

IFormatStateSink* CFormatComboButton::GetFormatStateSink() const
{
    return m_pCombo != nullptr && m_pCombo->m_hWnd != nullptr ? m_pCombo.get() : nullptr;
}

BOOL CFormatComboButton::CreateCombo(CWnd* pBar, const CRect& rect)
{
    // The new box stays in a local pointer until its window exists. On failure it is deleted on
    // return and m_pCombo keeps its old value. For a button's first box, notifications sent during
    // Create find m_pCombo null, and NotifyCommand answers FALSE to them.
    std::unique_ptr<CToolBarFormatCombo> pCombo(NewCombo());
    if (pCombo == nullptr || !pCombo->Create(m_dwStyle | WS_CHILD, rect, pBar, m_nID))
        return FALSE;
    m_pCombo = std::move(pCombo);
    // Called only after m_pCombo is set, because the overrides fill the list through that member.
    OnComboCreated();
    return TRUE;
}

BOOL CFormatComboButton::NotifyCommand(int nCode)
{
    if (m_pCombo == nullptr || m_pCombo->m_hWnd == nullptr)
        return FALSE;
    switch (nCode) {
    case CBN_SELCHANGE:
        m_pCombo->OnSelChange();
        return TRUE;
    case CBN_SETFOCUS:
        m_pCombo->OnSetFocus();
        return TRUE;
    case CBN_KILLFOCUS: {
        // Only a focus that left the box commits. Wine's combo box also
        // announces the loss when its edit field hands the focus to the box
        // itself (Enter and Tab do that first), and a second commit of the
        // same value would be a second undo step.
        const HWND hFocus = ::GetFocus();
        // Focus on the box or on a window inside it, such as its edit field, counts as handled
        // without a commit. A null focus, when no window of this thread has it, counts as having
        // left and does commit.
        if (hFocus != nullptr && (hFocus == m_pCombo->m_hWnd || ::IsChild(m_pCombo->m_hWnd, hFocus)))
            return TRUE;
        m_pCombo->OnKillFocus();
        return TRUE;
    }
    case CBN_DROPDOWN:
        m_pCombo->OnDropDown();
        return TRUE;
    case CBN_CLOSEUP:
        m_pCombo->OnCloseUp();
        return TRUE;
    // Any other code, such as CBN_EDITCHANGE, is reported as not handled, so the caller can tell
    // it apart.
    default:
        return FALSE;
    }
}

namespace {

// The editable drop-down of the text boxes, and the font list's owner-drawn
// sorted form of it.
constexpr DWORD kEditableStyle = 0x10210002;
// This adds the bits 0x350 to kEditableStyle. Neither value contains WS_CHILD, which CreateCombo
// puts in for every box.
constexpr DWORD kFontNameStyle = 0x10210352;
// The pattern boxes are owner-drawn drop-down lists.
constexpr DWORD kPatternStyle = (kEditableStyle & ~static_cast<DWORD>(CBS_SORT | 0x3)) | CBS_DROPDOWNLIST |
                                CBS_OWNERDRAWVARIABLE;

// Width in pixels for n characters plus a fixed extra: at a character width of 6, 20 and 7 give
// 127. It is worked out in the button's constructor, so a button keeps its width if the character
// width changes later.
int Chars(int n, int nExtra) { return n * GetToolBarCharWidth() + nExtra; }

} // namespace

// Each button class: its command, style and width, its box class, and
// whether the box fills its list as soon as it exists.
#define IMPLEMENT_FORMAT_COMBO_BUTTON(class_name, nID, dwStyle, nChars, nExtra, newCombo, bFill)                      \
    IMPLEMENT_DYNCREATE(class_name, CFormatComboButton)                                                               \
    class_name::class_name() : CFormatComboButton(nID, dwStyle, Chars(nChars, nExtra)) {}                             \
    CToolBarFormatCombo* class_name::NewCombo() const { return newCombo; }                                            \
    void class_name::OnComboCreated()                                                                                 \
    {                                                                                                                 \
        if (bFill)                                                                                                    \
            m_pCombo->Fill();                                                                                         \
    }

// The box expression becomes the body of NewCombo, so each call makes a fresh object for the
// caller to own. The last argument decides whether Fill runs at creation; with false, nothing here
// fills the list. The two line end buttons share one box class and differ in the end passed to its
// constructor.
IMPLEMENT_FORMAT_COMBO_BUTTON(CStyleComboButton, ID_FORMAT_STYLE, kEditableStyle, 20, 7, new CToolBarStyleCombo, false)
IMPLEMENT_FORMAT_COMBO_BUTTON(CLayerComboButton, ID_FORMAT_LAYER, kEditableStyle, 20, 7, new CToolBarLayerCombo, false)
IMPLEMENT_FORMAT_COMBO_BUTTON(CFontNameComboButton, ID_FORMAT_FONT, kFontNameStyle, 48, 0, new CToolBarFontNameCombo,
                              true)
IMPLEMENT_FORMAT_COMBO_BUTTON(CFontSizeComboButton, ID_FORMAT_FONT_SIZE, kEditableStyle, 10, 7,
                              new CToolBarFontSizeCombo, false)
IMPLEMENT_FORMAT_COMBO_BUTTON(CZoomComboButton, ID_VIEW_ZOOM_CUSTOM, kEditableStyle, 12, 10, new CToolBarZoomCombo,
                              false)
IMPLEMENT_FORMAT_COMBO_BUTTON(CFillPatternComboButton, ID_FORMAT_FILL_PATTERN, kPatternStyle, 12, 7,
                              new CToolBarFillPatternCombo, true)
// Five entries need no scroll bar.
IMPLEMENT_FORMAT_COMBO_BUTTON(CLinePatternComboButton, ID_FORMAT_LINE_PATTERN,
                              kPatternStyle & ~static_cast<DWORD>(WS_VSCROLL), 12, 10, new CToolBarLinePatternCombo, true)
IMPLEMENT_FORMAT_COMBO_BUTTON(CLineWidthComboButton, ID_FORMAT_LINE_WIDTH, kPatternStyle, 12, 10,
                              new CToolBarLineWidthCombo, true)
IMPLEMENT_FORMAT_COMBO_BUTTON(CBeginLineEndComboButton, ID_FORMAT_BEGIN_LINEEND, kPatternStyle, 8, 7,
                              new CToolBarLineEndCombo(FSF_BEGIN_END), true)
IMPLEMENT_FORMAT_COMBO_BUTTON(CEndLineEndComboButton, ID_FORMAT_END_LINEEND, kPatternStyle, 8, 7,
                              new CToolBarLineEndCombo(FSF_END_END), true)

std::unique_ptr<CFormatComboButton> CreateFormatComboButton(UINT nID)
{
    // A new box needs a case here as well as its class above; without one its command gives null,
    // like any command that has no box.
    switch (nID) {
    case ID_FORMAT_STYLE:
        return std::make_unique<CStyleComboButton>();
    case ID_FORMAT_LAYER:
        return std::make_unique<CLayerComboButton>();
    case ID_FORMAT_FONT:
        return std::make_unique<CFontNameComboButton>();
    case ID_FORMAT_FONT_SIZE:
        return std::make_unique<CFontSizeComboButton>();
    case ID_VIEW_ZOOM_CUSTOM:
        return std::make_unique<CZoomComboButton>();
    case ID_FORMAT_FILL_PATTERN:
        return std::make_unique<CFillPatternComboButton>();
    case ID_FORMAT_LINE_PATTERN:
        return std::make_unique<CLinePatternComboButton>();
    case ID_FORMAT_LINE_WIDTH:
        return std::make_unique<CLineWidthComboButton>();
    case ID_FORMAT_BEGIN_LINEEND:
        return std::make_unique<CBeginLineEndComboButton>();
    case ID_FORMAT_END_LINEEND:
        return std::make_unique<CEndLineEndComboButton>();
    default:
        return nullptr;
    }
}

// This and the functions below never return null, since each passes a command that has a case in
// the switch.
std::unique_ptr<CFormatComboButton> CreateStyleComboButton() { return CreateFormatComboButton(ID_FORMAT_STYLE); }
std::unique_ptr<CFormatComboButton> CreateLayerComboButton() { return CreateFormatComboButton(ID_FORMAT_LAYER); }
std::unique_ptr<CFormatComboButton> CreateFontNameComboButton() { return CreateFormatComboButton(ID_FORMAT_FONT); }
std::unique_ptr<CFormatComboButton> CreateFontSizeComboButton() { return CreateFormatComboButton(ID_FORMAT_FONT_SIZE); }
std::unique_ptr<CFormatComboButton> CreateZoomComboButton() { return CreateFormatComboButton(ID_VIEW_ZOOM_CUSTOM); }
std::unique_ptr<CFormatComboButton> CreateFillPatternComboButton()
{
    return CreateFormatComboButton(ID_FORMAT_FILL_PATTERN);
}
std::unique_ptr<CFormatComboButton> CreateLinePatternComboButton()
{
    return CreateFormatComboButton(ID_FORMAT_LINE_PATTERN);
}
std::unique_ptr<CFormatComboButton> CreateLineWidthComboButton()
{
    return CreateFormatComboButton(ID_FORMAT_LINE_WIDTH);
}
std::unique_ptr<CFormatComboButton> CreateLineEndComboButton(BOOL bBegin)
{
    return CreateFormatComboButton(bBegin ? ID_FORMAT_BEGIN_LINEEND : ID_FORMAT_END_LINEEND);
}
