// CCustomZoomDlg: "Custom Zoom". The user picks a percentage with one of
// eleven preset buttons or chooses or types it in a combo box that lists the
// controller's zoom ladder; the caller applies it after OK.
#pragma once

#include "dialogs/HelpDialog.h"
#include "toolbars/FlatComboBox.h"

class IActiveViewport;

class CCustomZoomDlg : public CHelpDialog {
public:
    explicit CCustomZoomDlg(IActiveViewport* pEditor);

    BOOL OnInitDialog() override;

    // Set by the caller before DoModal: the current percent and the range
    // that OK accepts.
    int m_nZoom = 100;
    int m_nMin = 2;
    int m_nMax = 400;

    // The preset button last checked, -1 for none.
    int GetCheckedPreset() const { return m_nCheckedPreset; }
    // The percentage of a preset button, 0 for another id.
    static int PresetPercent(int nId);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SelectZoom(int nPercent);
    void SyncPresets();
    void OnPreset(UINT nId);
    void OnComboSelChange();
    void OnComboEditChange();

    CFlatComboBox m_combo;
    int m_nCheckedPreset = -1;
    IActiveViewport* m_pEditor;

    DECLARE_MESSAGE_MAP()
};
