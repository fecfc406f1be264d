// CTextFormatPage: the Text page of the Format sheet: the text of text
// components with their AutoSize, Multiline, Wordbreak and alignment, and a
// font chooser of its own (faces with a TrueType marker, styles, sizes,
// underline, strike-out, colour and a live sample).
#pragma once

#include <memory>
#include <vector>

#include "dialogs/FormatPage.h"
#include "dialogs/FormatRecords.h"
#include "framework/Bitmap.h"
#include "framework/Font.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatListBox.h"

// The face list: sorted, owner-drawn, each entry's data the family's font
// type and LOGFONT.
class CFontFaceListBox : public CFlatListBox {
public:
    struct CFaceData {
        int nFontType;
        LOGFONTA logFont;
    };
    CFontFaceListBox();
    // Adds the face unless it is listed already; answers its index or -1.
    int AddFace(const LOGFONTA& logFont, int nFontType);
    void RemoveAllFaces();
    const CFaceData* GetFaceData(int nIndex) const;
    // The entry whose name is the face, else the first that begins with it
    // (letter case ignored); -1 when none.
    int FindFace(LPCSTR pszFace) const;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DrawFace(const DRAWITEMSTRUCT& dis);
    void BuildMarker();

    std::vector<std::unique_ptr<CFaceData>> m_faces;
    CBitmap m_marker;
    CBitmap m_markerMask;
};

// The size list: entries in points, data the logical font height.
class CFontSizeListBox : public CFlatListBox {
public:
    int InsertSize(int nPoints, int nHeight);
};

class CTextFormatPage : public CFormatPage {
public:
    CTextFormatPage(int nFontFilter = -1, CTextFormatRecord* pRecord = nullptr);

    void FillFaceList();
    void FillStylesAndSizes();
    void UpdateSample();
    void UpdateWordBreak();
    void LoadData();
    void SaveData(CTextFormatRecord* pRecord);
    BOOL OnInitDialog() override;

    enum { TextChanged, AutoSizeChanged, MultilineChanged, WordBreakChanged, HorzChanged, VertChanged };
    enum { FaceChanged, StyleChanged, SizeChanged, StrikeOutChanged, UnderlineChanged, ColorChanged };

    CTextFormatRecord* m_pRecord = nullptr;
    int m_nLoadedStyleIndex = -1;
    CString m_strText;
    int m_nAutoSize = 0, m_nMultiline = 0, m_nWordBreak = 0;
    // Left, Center, Right, Top, Center, Bottom.
    int m_alignButtons[6] = {1, 0, 0, 0, 1, 0};
    int m_textChanged[6] = {};
    int m_nLoadedSizeIndex = 0, m_nLoadedFaceIndex = 0;
    COLORREF m_crText = 0;
    int m_nFontFilter = -1;
    int m_nCurrentStyle = FONTSTYLE_REGULAR, m_nWantedStyle = FONTSTYLE_REGULAR;
    int m_nStyleBits = 0;
    int m_nStrikeOut = 0, m_nUnderline = 0;
    CString m_strSize;
    int m_fontChanged[6] = {};

    CFlatListBox m_styleList;
    CFontFaceListBox m_faceList;
    CFontSizeListBox m_sizeList;
    CKitColorButton m_colorButton;
    CFlatButton m_underlineBox, m_strikeOutBox, m_wordBreakBox, m_multilineBox, m_autoSizeBox;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnFace();
    void OnStyle();
    void OnSize();
    void OnUnderline();
    void OnStrikeOut();
    void OnColor();
    void OnTextChange();
    void OnAutoSize();
    void OnWordBreak();
    void OnMultiline();
    void OnHorz(UINT nID);
    void OnVert(UINT nID);
    void OnPaint();
    void MarkText(int nIndex);
    void MarkFont(int nIndex);
    // Selects the style entry of the code; FALSE when there is none.
    BOOL SelectStyle(int nCode);

    CFont m_sampleFont;

    DECLARE_MESSAGE_MAP()
};
