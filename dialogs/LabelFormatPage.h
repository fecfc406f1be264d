// CLabelFormatPage: the Label page of the Format sheet: whether labels keep
// their own orientation, where they sit on their symbol (nine anchors and an
// offset) or, for labels of lines, how far along and how far from the line.
#pragma once

#include "dialogs/FormatPage.h"
#include "dialogs/FormatRecords.h"
#include "toolbars/FlatButton.h"
#include "toolbars/FlatEdit.h"

class CLabelFormatPage : public CFormatPage {
public:
    explicit CLabelFormatPage(CLabelFormatRecord* pRecord = nullptr);

    void LoadData();
    void SaveData(CLabelFormatRecord* pRecord);
    void UpdateControls();
    BOOL OnInitDialog() override;

    CLabelFormatRecord* m_pRecord = nullptr;
    int m_nOrientationEnabled = 1;
    int m_nAnchor = 8;
    int m_nDX = 0, m_nDY = 0, m_nPercentAlong = 50, m_nDistance = 0;
    int m_bHasLineOrientation = 0;
    int m_anchorButtons[9] = {};
    // orientation enabled, anchor, dX, dY, percent along, distance.
    int m_changed[6] = {};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnEnable();
    void OnAnchor(UINT nID);
    void OnEditChange(UINT nID);
    void MarkChanged(int nIndex);

    CFlatEdit m_edits[4];
    CFlatButton m_enableBox;
    CFlatButton m_groups[2];

    DECLARE_MESSAGE_MAP()
};
