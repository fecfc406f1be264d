// CShapeFormatPage: the Shape page of the Format sheet: line colour, style,
// width and ends, the fill pattern with its two colours, and the shadow.
// Where the system's pens draw only thin styled lines (not Windows NT) it
// keeps style and width consistent: a styled line is one pixel wide and a
// wider line is solid.
#pragma once

#include "dialogs/FormatCombos.h"
#include "dialogs/FormatPage.h"
#include "dialogs/FormatRecords.h"
#include "framework/SpinButtonCtrl.h"
#include "toolbarkit/KitColorButton.h"
#include "toolbars/FlatEdit.h"

class CShapeFormatPage : public CFormatPage {
public:
    explicit CShapeFormatPage(CShapeFormatRecord* pRecord = nullptr);

    void LoadData();
    void SaveData(CShapeFormatRecord* pRecord);
    BOOL OnInitDialog() override;

    enum { ChangedLineColor, ChangedStyle, ChangedWidth, ChangedBegin, ChangedEnd, ChangedNoLine,
           ChangedPatternColor, ChangedFillColor, ChangedPattern, ChangedShadowColor, ChangedHorz, ChangedVert,
           ChangedCount };

    CShapeFormatRecord* m_pRecord = nullptr;
    int m_nLoadedStyle = -1, m_nLoadedWidth = -1, m_nLoadedBegin = -1, m_nLoadedEnd = -1;
    int m_bNoLine = 0;
    int m_nLoadedPattern = 255;
    int m_nHorzOffset = 0, m_nVertOffset = 0;
    COLORREF m_crLine = 0, m_crPattern = static_cast<COLORREF>(-1), m_crFill = static_cast<COLORREF>(-1),
             m_crShadow = static_cast<COLORREF>(-1);
    int m_changed[ChangedCount] = {};

    CKitColorButton m_lineColor, m_patternColor, m_fillColor, m_shadowColor;
    CShapeFillPatternCombo m_patternCombo;
    CFlatEdit m_horzEdit, m_vertEdit;
    CSpinButtonCtrl m_horzSpin, m_vertSpin;
    CShapeLineStyleCombo m_styleCombo;
    CShapeLineWidthCombo m_widthCombo;
    CShapeLineEndCombo m_beginCombo, m_endCombo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void FillCombos();
    void OnLineColor();
    void OnStyle();
    void OnWidth();
    void OnBegin();
    void OnEnd();
    void OnPattern();
    void OnPatternColor();
    void OnFillColor();
    void OnShadowColor();
    void OnHorz();
    void OnVert();
    void MarkChanged(int nIndex);
    void EnableLineStyleAndWidth(BOOL bEnable);
    void EnableShadowOffsets(BOOL bEnable);

    BOOL m_bFilled = FALSE;

    DECLARE_MESSAGE_MAP()
};
