// The program's options record: one object, created by the application at
// start-up and read directly by every subsystem. It persists only through the
// registry section "Settings". The members are public so that the option
// pages (and tests) set them directly; the NT flag is set by the constructor
// from the platform and tests may overwrite it to take the other path.
#pragma once
#include <windows.h>
#include <vector>
#include "framework/Object.h"
#include "framework/String.h"
#include "model/EngineOptions.h"
#include "model/UnitValue.h"
#include "editing/ViewportOptions.h"

class CAppOptions : public CObject, public IEngineOptions, public IViewportOptions {
    DECLARE_SERIAL(CAppOptions)

public:
    CAppOptions();
    ~CAppOptions() override;
    CAppOptions(const CAppOptions&) = delete;
    CAppOptions& operator=(const CAppOptions&) = delete;

    BOOL IsNT() const override { return m_bNT; }
    WORD GetRulerUnits() const override { return m_wRulerUnits; }
    COLORREF GetRulerFillColor() const override { return m_crRulerFillColor; }
    COLORREF GetRulerFontColor() const override { return m_crRulerFontColor; }
    int GetRulerFontSize() const override { return m_nRulerFontSize; }

    // Switches the toolbar kit's look (XP style or the standard one) and
    // redraws its bars and the main window; nothing when the look is the
    // current one and bForce is FALSE.
    void SetLookXP(BOOL bLook, BOOL bForce);

    void RemoveAllLibraryFolders();
    // Appends the folder unless the list holds it already (letter case ignored).
    void AddLibraryFolder(LPCSTR lpszFolder);
    int GetLibraryFolderCount() const { return static_cast<int>(m_libraryFolders.size()); }
    CString GetLibraryFolder(int nIndex) const;
    // The Library Bar's default folder: the first library folder.
    CString GetDefaultLibraryFolder() const { return GetLibraryFolder(0); }
    // Hands the library folders (the program's Lib folder when none is
    // set), colours and view choices to the Library Bars.
    void UpdateLibraryEnvironment() const;

    // Whether the folder holds a template file (not a folder, not a name
    // beginning with a dot).
    static BOOL FolderHasTemplates(LPCSTR lpszFolder);

    CString GetDiagramsFolder() const { return m_strFPathsDiagrams; }
    CString GetTemplatesFolder() const { return m_strFPathsTemplates; }
    CString GetRulerFontFaceName() const override { return m_strRulerFontFaceName; }
    COLORREF GetPageColor() const override { return m_crPageBkgnd; }

    // What every viewport reads of the options.
    BOOL GetFixedGrid() const override { return m_bFixedGrid; }
    BOOL GetGridAngleSnap() const override { return m_bGridAngleSnap; }
    BOOL GetGridSnapToGrid() const override { return m_bGridSnapToGrid; }
    BOOL GetGridVisible() const override { return m_bGridVisible; }
    CUnitValue GetGridSpacingX() const override { return m_gridSpacingX; }
    CUnitValue GetGridSpacingY() const override { return m_gridSpacingY; }
    COLORREF GetGridColor() const override { return m_crGridColor; }
    BOOL GetRulerHVisible() const override { return m_bRulerHVisible; }
    BOOL GetRulerVVisible() const override { return m_bRulerVVisible; }
    COLORREF GetRulerTrackingColor() const override { return m_crRulerTrackingColor; }
    COLORREF GetColorWndBkgnd() const override { return m_crWndBkgnd; }
    COLORREF GetColorPageBkgnd() const override { return m_crPageBkgnd; }
    COLORREF GetColorPageBreaks() const override { return m_crPageBreaks; }
    COLORREF GetColorSelHandles() const override { return m_crSelHandles; }
    COLORREF GetColorSlvHandles() const override { return m_crSlvHandles; }
    COLORREF GetColorCtrlHandles() const override { return m_crCtrlHandles; }
    int GetNudgeStep() const override { return m_nGenNudge; }
    int GetSelectionMode() const override { return m_nGenSelMode; }
    BOOL GetOneLabelPerSymbol() const override { return m_bOneLabelPerSymbol; }
    void SetDiagramsFolder(LPCSTR lpszFolder) { m_strFPathsDiagrams = lpszFolder; }
    void SetTemplatesFolder(LPCSTR lpszFolder) { m_strFPathsTemplates = lpszFolder; }

    // The program's drive and folder, without a trailing backslash unless it
    // is the root ("C:\Apps\Draw", "C:\").
    static CString GetProgramFolder();

    // The section "Settings" under the application's key. Loading opens it
    // without creating it (a first start keeps every default); a value that
    // is missing, of another type or size, or out of its range leaves its
    // field as it was (a missing or empty string empties it). Saving creates
    // the section and writes nothing when it cannot; FALSE then.
    void LoadSettings(HKEY hAppKey);
    BOOL SaveSettings(HKEY hAppKey) const;
    // The library folders as the framework's archive image of a string
    // array, and back: FALSE (the list untouched) for an image that does not
    // decode; an empty array also leaves the list as it was.
    std::vector<BYTE> GetLibraryFoldersImage() const;
    BOOL SetLibraryFoldersImage(const BYTE* pData, UINT nBytes);

    BOOL m_bNT;                            // not stored
    BOOL m_bLookXP;                        // LookXP
    BOOL m_bOneLabelPerSymbol;             // OneLabelPerSymbol
    BOOL m_bFixedGrid;                     // FixedGrid
    BOOL m_bGridAngleSnap;                 // GridAngleSnap
    BOOL m_bGridSnapToGrid;                // GridSnapToGrid
    BOOL m_bGridVisible;                   // GridVisible
    CUnitValue m_gridSpacingX;             // GridSpacingX (the value only)
    CUnitValue m_gridSpacingY;             // GridSpacingY (the value only)
    COLORREF m_crGridColor;                // GridColor
    BOOL m_bRulerHVisible;                 // RulerHVisible
    BOOL m_bRulerVVisible;                 // RulerVVisible
    WORD m_wRulerUnits;                    // RulerUnits
    COLORREF m_crRulerFillColor;           // RulerFillColor
    COLORREF m_crRulerFontColor;           // RulerFontColor
    int m_nRulerFontSize;                  // RulerFontSize
    CString m_strRulerFontFaceName;        // RulerFontFaceName
    COLORREF m_crRulerTrackingColor;       // RulerTrackingColor
    CString m_strGenUserName;              // GenUserName
    BOOL m_bGenCreateBackup;               // GenCreateBackup
    int m_nGenNudge;                       // GenNudge
    int m_nMaxMRU;                         // MaxMRU
    int m_nGenSelMode;                     // GenSelMode
    CString m_strFPathsDiagrams;           // FPathsDiagrams
    CString m_strFPathsTemplates;          // FPathsTemplates
    std::vector<CString> m_libraryFolders; // FPathLibraries
    COLORREF m_crPageBkgnd;                // ColorPageBkgnd
    COLORREF m_crWndBkgnd;                 // ColorWndBkgnd
    COLORREF m_crLibBkgnd;                 // ColorLibBkgnd
    COLORREF m_crLibText;                  // ColorLibText
    COLORREF m_crSelHandles;               // ColorSelHandles
    COLORREF m_crSlvHandles;               // ColorSlvHandles
    COLORREF m_crCtrlHandles;              // ColorCtrlHandles
    COLORREF m_crPageBreaks;               // ColorPageBreaks
    int m_nLibLabelLines;                  // LibLabelLines
    int m_nLibIconBorder;                  // LibIconBorder
    int m_nLibViewMode;                    // LibViewMode
};

// The program's single options record; the first options object constructed
// publishes itself here (and to the engine) until it is destroyed.
extern CAppOptions* g_pOptions;
