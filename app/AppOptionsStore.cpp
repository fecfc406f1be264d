/*
 * Copies option values between the program's record and the Options sheet's COptionValues, with
 * one field list serving both directions. Read and Write each pass that list a lambda that decides
 * which side is assigned. Write then applies the new values to the running program and saves them.
 * Without an application or a record, both do nothing.
 */
#include "app/AppOptionsStore.h"

#include "app/AppOptions.h"
#include "app/DiagramApp.h"
#include "document/DiagramDocSettings.h"

namespace {

// The one list of fields, for both directions.
template <class TOptions, class TValues, class FCopy>
void ExchangeOptionFields(TOptions& o, TValues& v, FCopy copy)
{
    // Record fields not listed here, such as m_bLookXP and m_nLibLabelLines, keep their values
    // through a Write.
    copy(o.m_strGenUserName, v.strUserName);
    copy(o.m_bGenCreateBackup, v.bCreateBackup);
    copy(o.m_nGenSelMode, v.bSelPartial);
    copy(o.m_nGenNudge, v.nNudge);
    copy(o.m_bOneLabelPerSymbol, v.bOneLabelPerSymbol);
    copy(o.m_nLibViewMode, v.nLibViewMode);
    copy(o.m_nLibIconBorder, v.nLibIconBorder);
    copy(o.m_crPageBkgnd, v.crPageBkgnd);
    copy(o.m_crWndBkgnd, v.crWndBkgnd);
    copy(o.m_crLibBkgnd, v.crLibBkgnd);
    copy(o.m_crLibText, v.crLibText);
    copy(o.m_crSelHandles, v.crSelHandles);
    copy(o.m_crSlvHandles, v.crSlvHandles);
    copy(o.m_crCtrlHandles, v.crCtrlHandles);
    copy(o.m_crPageBreaks, v.crPageBreaks);
    copy(o.m_crRulerTrackingColor, v.crRulerTracking);
    copy(o.m_strFPathsDiagrams, v.strDiagramsFolder);
    copy(o.m_strFPathsTemplates, v.strTemplatesFolder);
    copy(o.m_libraryFolders, v.libraryFolders);
    copy(o.m_nMaxMRU, v.nMaxMRU);
    copy(o.m_bFixedGrid, v.bFixedGrid);
    copy(o.m_bGridSnapToGrid, v.bGridSnapToGrid);
    copy(o.m_bGridAngleSnap, v.bGridAngleSnap);
    copy(o.m_bGridVisible, v.bGridVisible);
    copy(o.m_gridSpacingX, v.gridSpacingX);
    copy(o.m_gridSpacingY, v.gridSpacingY);
    copy(o.m_crGridColor, v.crGrid);
    copy(o.m_bRulerHVisible, v.bRulerHVisible);
    copy(o.m_bRulerVVisible, v.bRulerVVisible);
    copy(o.m_wRulerUnits, v.wRulerUnits);
}

} // namespace

void CAppOptionsStore::Read(COptionValues& values) const
{
    CAppOptions* pOptions = m_pApp ? m_pApp->m_pOptions : nullptr;
    if (!pOptions)
        return;
    ExchangeOptionFields(*pOptions, values, [](auto& field, auto& value) { value = field; });
}

void CAppOptionsStore::Write(const COptionValues& values)
{
    CAppOptions* pOptions = m_pApp ? m_pApp->m_pOptions : nullptr;
    if (!pOptions)
        return;
    // Taken before the copy overwrites it, so that the recent file list is resized only on a real
    // change.
    const int nOldMRU = pOptions->m_nMaxMRU;
    // The lambda assigns only to the record's field, so the caller's values stay unchanged despite
    // the cast.
    ExchangeOptionFields(*pOptions, const_cast<COptionValues&>(values), [](auto& field, auto& value) {
        field = value;
    });
    if (pOptions->m_nMaxMRU != nOldMRU)
        m_pApp->SetRecentFileListSize(pOptions->m_nMaxMRU);
    // The remaining steps read the record, not the values passed in, so they must follow the copy.
    pOptions->UpdateLibraryEnvironment();
    CDiagramDocSettings::SetUserName(pOptions->m_strGenUserName);
    m_pApp->SaveSettings();
}
