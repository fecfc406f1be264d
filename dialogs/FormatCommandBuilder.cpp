// CFormatSheet::BuildFromRecords: the changed fields of the page records as
// one macro command. Each sub-command lists exactly the components that carry
// its property, so that one edit serves a mixed selection without adding
// properties to components that lack them.
#include "dialogs/FormatSheet.h"

#include "dialogs/FormatPages.h"
#include "dialogs/FormatSheetShared.h"
#include "dialogs/FormatRecordProperties.h"
#include "document/DiagramModel.h"
#include "document/InsertDeleteCommands.h"
#include "document/MacroCommand.h"
#include "document/PropertyCommands.h"
#include "editing/DiagramViewport.h"
#include "editing/ViewportDC.h"
#include "model/BoolProperty.h"
#include "model/EditProperties.h"
#include "model/FillProperties.h"
#include "model/FontProperties.h"
#include "model/LineOrientationProperties.h"
#include "model/LineProperties.h"
#include "model/NumberProperty.h"
#include "model/OrientationProperties.h"
#include "model/PropertyIds.h"
#include "model/ShadowProperties.h"
#include "shapes/ImageComponent.h"

namespace {

// One property command, created when the first component qualifies.
class CPendingCommand {
public:
    // Keeps a reference to value, so the property must outlive this object; the callers declare it
    // first. No command is allocated until Add is called.
    CPendingCommand(CDiagramModel* pModel, const CProperty& value, int nMask, bool bGroup = false)
        : m_pModel(pModel), m_value(value), m_nMask(nMask), m_bGroup(bGroup)
    {
    }
    // The first call builds the command; later calls just add a component to it. The command
    // answered stays owned by this object until AppendTo.
    CSetPropertiesCommand* Add(CComponent* pComponent)
    {
        if (!m_pCommand) {
            m_pCommand.reset(m_bGroup ? new CPropertyGroupCommand(m_pModel) : new CSetPropertiesCommand(m_pModel));
            // The command gets its own copy, because the caller's property is a local that dies
            // before the macro does. A change to the property after the first Add no longer
            // reaches the command.
            m_pCommand->SetValue(m_value.Clone());
            m_pCommand->SetMask(m_nMask);
        }
        m_pCommand->AddComponent(pComponent);
        return m_pCommand.get();
    }
    void AppendTo(CMacroCommand* pMacro)
    {
        // With no qualifying component there is no command, so the macro gets no empty entry.
        // release hands the command over and leaves null, so a second call adds nothing.
        if (m_pCommand)
            pMacro->AddSubCommand(m_pCommand.release());
    }

private:
    CDiagramModel* m_pModel;
    const CProperty& m_value;
    int m_nMask;
    bool m_bGroup;
    std::unique_ptr<CSetPropertiesCommand> m_pCommand;
};

// Builds the command at once around pValue, a heap object the caller does not delete, and adds
// every component in targets. The mask 0xFFFF sends the value whole.
void AppendScalar(CMacroCommand* pMacro, CDiagramModel* pModel, CProperty* pValue, CComponentList& targets)
{
    auto pCommand = std::make_unique<CSetPropertiesCommand>(pModel, pValue, 0xFFFF);
    for (int i = 0; i < targets.GetSize(); ++i)
        pCommand->AddComponent(targets[i]);
    pMacro->AddSubCommand(pCommand.release());
}

} // namespace

// Goes through the general, text, shape and label records in that order and adds sub-commands to
// one macro as it finds changed fields. Two lists of targets are used: renaming and the edit flags
// go to the top-level components, the other record fields to what CollectEditable gathers from
// them. The caller owns the macro; null means there is nothing to do. The records' bEnabled flags
// are changed on the way.
CMacroCommand* CFormatSheet::BuildFromRecords()
{
    if (!m_pModel || !m_pViewport)
        return nullptr;
    CViewportDC dc(m_pViewport, 1);
    CComponentList topLevel;
    for (int i = 0; i < m_selection.GetSize(); ++i) {
        // Excluded components are dropped here, before collecting, so neither list is built from
        // them.
        if (!IsExcluded(m_selection[i]))
            topLevel.Add(m_selection[i]);
    }
    CComponentList collected;
    for (int i = 0; i < topLevel.GetSize(); ++i)
        CollectEditable(topLevel[i], &collected, FALSE);
    auto pMacro = std::make_unique<CMacroCommand>(m_pModel);
    const BOOL bCanEdit = CanEditProps();

    if (CGeneralFormatRecord* pRecord = m_pGeneralRecord.get()) {
        if (pRecord->bEnabled) {
            if (pRecord->bHasNameAndType && pRecord->nNameFlag) {
                auto pRename = std::make_unique<CRenameCommand>(m_pModel);
                pRename->SetNewName(pRecord->strName);
                pRename->AddComponents(&topLevel);
                pMacro->AddSubCommand(pRename.release());
            }
            if (pRecord->bHasPicture && (pRecord->nTransparentFlag || pRecord->nTransparencyColorFlag)) {
                // One command serves the images among the collected components. It is made at the
                // first one, so a selection without images adds none, and it receives just the
                // settings whose flag is set.
                std::unique_ptr<CImageTransparencyCommand> pCommand;
                for (int i = 0; i < collected.GetSize(); ++i) {
                    if (!dynamic_cast<CImageComponent*>(collected[i]))
                        continue;
                    if (!pCommand) {
                        pCommand = std::make_unique<CImageTransparencyCommand>(m_pModel);
                        if (pRecord->nTransparentFlag)
                            pCommand->SetTransparent(pRecord->nTransparent);
                        if (pRecord->nTransparencyColorFlag)
                            pCommand->SetTransparencyColor(pRecord->crTransparency);
                    }
                    pCommand->AddComponent(collected[i]);
                }
                if (pCommand)
                    pMacro->AddSubCommand(pCommand.release());
            }
            if (pRecord->bHasEditFlags) {
                CEditProperties edit(PROPID_EDIT);
                // The mask has one bit for each changed flag; zero means that no edit flag changed
                // and no command is needed.
                const int nMask = EditFromRecord(*pRecord, &edit);
                if (nMask) {
                    CPendingCommand command(m_pModel, edit, nMask);
                    for (int i = 0; i < topLevel.GetSize(); ++i) {
                        // FormatOwnValue serves as the test of whether the component carries the
                        // property; the value itself is not used here.
                        if (FormatOwnValue(topLevel[i], PROPID_EDIT))
                            command.Add(topLevel[i]);
                    }
                    command.AppendTo(pMacro.get());
                }
            }
        }
        // Set whether or not the record was used above: from here on bEnabled holds the answer of
        // CanEditProps, not whether the page changed something. The field flags stay as they are.
        pRecord->bEnabled = bCanEdit;
    }

    if (CTextFormatRecord* pRecord = m_pTextRecord.get()) {
        if (pRecord->bEnabled) {
            if (pRecord->bHasText) {
                if (pRecord->nTextFlag) {
                    auto pCommand = std::make_unique<CEditTextCommand>(m_pModel);
                    pCommand->SetText(pRecord->strText);
                    pCommand->SaveMapping(&dc);
                    pCommand->AddComponents(&collected);
                    pMacro->AddSubCommand(pCommand.release());
                }
                // A set flag yields one command of its own, in the order of the table. With just
                // word break and horizontal alignment changed, two commands follow, first with a
                // CBoolProperty and then with a CNumberProperty.
                struct SScalar {
                    int nId;
                    int nFlag;
                    int nValue;
                    bool bBool;
                } scalars[] = {
                    {PROPID_AUTOSIZE, pRecord->nAutoSizeFlag, pRecord->nAutoSize, true},
                    {PROPID_MULTILINE, pRecord->nMultilineFlag, pRecord->nMultiline, true},
                    {PROPID_WORDBREAK, pRecord->nWordBreakFlag, pRecord->nWordBreak, true},
                    {PROPID_HORZ_ALIGN, pRecord->nHorzAlignFlag, pRecord->nHorzAlign, false},
                    {PROPID_VERT_ALIGN, pRecord->nVertAlignFlag, pRecord->nVertAlign, false},
                };
                for (const SScalar& scalar : scalars) {
                    if (!scalar.nFlag)
                        continue;
                    // AppendScalar passes the raw pointer on to its command, so a property is
                    // created anew for each row.
                    CNumericProperty* pValue = scalar.bBool ? static_cast<CNumericProperty*>(new CBoolProperty(scalar.nId))
                                                            : new CNumberProperty(scalar.nId);
                    pValue->SetValue(scalar.nValue);
                    AppendScalar(pMacro.get(), m_pModel, pValue, collected);
                }
            }
            if (pRecord->bHasFont) {
                CFontProperties font(PROPID_FONT);
                const int nMask = FontFromRecord(*pRecord, &font, &dc);
                if (nMask) {
                    // The last argument makes Add create a CPropertyGroupCommand, which the
                    // static_cast below relies on.
                    CPendingCommand command(m_pModel, font, nMask, true);
                    CSetPropertiesCommand* pCommand = nullptr;
                    for (int i = 0; i < collected.GetSize(); ++i) {
                        if (FormatOwnValue(collected[i], PROPID_FONT))
                            pCommand = command.Add(collected[i]);
                    }
                    // Null means that no component carries the font property, so there is no
                    // command to save a mapping for. This has to come before AppendTo, which gives
                    // the command away.
                    if (pCommand)
                        static_cast<CPropertyGroupCommand*>(pCommand)->SaveMapping(&dc);
                    command.AppendTo(pMacro.get());
                }
            }
        }
        pRecord->bEnabled = bCanEdit;
    }

    if (CShapeFormatRecord* pRecord = m_pShapeRecord.get()) {
        if (pRecord->bEnabled) {
            if (pRecord->bHasLine) {
                CLineProperties line(PROPID_LINE);
                // Line, fill and shadow follow one pattern: the record yields a value and a mask,
                // a zero mask skips the scan, and components that carry the property join one
                // command. If one of two selected components has PROPID_FILL, the fill goes to
                // that one alone.
                const int nMask = LineFromRecord(*pRecord, &line, &dc);
                if (nMask) {
                    CPendingCommand command(m_pModel, line, nMask);
                    for (int i = 0; i < collected.GetSize(); ++i) {
                        if (FormatOwnValue(collected[i], PROPID_LINE))
                            command.Add(collected[i]);
                    }
                    command.AppendTo(pMacro.get());
                }
            }
            if (pRecord->bHasFill) {
                CFillProperties fill(PROPID_FILL);
                const int nMask = FillFromRecord(*pRecord, &fill);
                if (nMask) {
                    CPendingCommand command(m_pModel, fill, nMask);
                    for (int i = 0; i < collected.GetSize(); ++i) {
                        if (FormatOwnValue(collected[i], PROPID_FILL))
                            command.Add(collected[i]);
                    }
                    command.AppendTo(pMacro.get());
                }
            }
            if (pRecord->bHasShadow) {
                CShadowProperties shadow(PROPID_SHADOW);
                // The argument true turns the colour that stands for no shadow into zero offsets.
                const int nMask = ShadowFromRecord(*pRecord, &shadow, true);
                if (nMask) {
                    CPendingCommand command(m_pModel, shadow, nMask);
                    for (int i = 0; i < collected.GetSize(); ++i) {
                        if (FormatOwnValue(collected[i], PROPID_SHADOW))
                            command.Add(collected[i]);
                    }
                    command.AppendTo(pMacro.get());
                }
            }
        }
        pRecord->bEnabled = bCanEdit;
    }

    if (CLabelFormatRecord* pRecord = m_pLabelRecord.get()) {
        if (pRecord->bEnabled) {
            CBoolProperty enable(PROPID_ENABLE_TEXT_ORIENTATION);
            enable.SetValue(pRecord->nOrientationEnabled);
            CPendingCommand enableCommand(m_pModel, enable, 0xFFFF);
            // dX and dY travel together under one mask bit: changing one sends
            // the page's value of the other too.
            COrientationProperties orientation(PROPID_ORIENTATION);
            // A zero mask keeps orientationCommand empty in the loop, and its AppendTo then does
            // nothing.
            const int nOrientationMask = OrientationFromRecord(*pRecord, &orientation);
            CPendingCommand orientationCommand(m_pModel, orientation, nOrientationMask);
            // Percent and distance cannot share one command as the other values do: each label
            // gets a command with its own full value, kept here until the two shared commands have
            // been appended.
            std::vector<std::unique_ptr<CSetPropertiesCommand>> ownAlongs;
            const bool bAlong = pRecord->nPercentFlag || pRecord->nDistanceFlag;
            for (int i = 0; i < collected.GetSize(); ++i) {
                CComponent* pMember = collected[i];
                if (pRecord->nOrientationFlag && FormatOwnValue(pMember, PROPID_ENABLE_TEXT_ORIENTATION))
                    enableCommand.Add(pMember);
                if (FormatOwnValue(pMember, PROPID_ORIENTATION) && nOrientationMask)
                    orientationCommand.Add(pMember);
                // The group's members all travel together: each label keeps
                // its own values of the members the page did not change.
                const CLineOrientationProperties* pAlongOwn =
                    dynamic_cast<CLineOrientationProperties*>(FormatOwnValue(pMember, PROPID_LINE_ORIENTATION));
                if (pAlongOwn && bAlong) {
                    // Starts from the label's own value and overwrites what changed. With one
                    // label at 25 percent and distance 10 and another at 50 percent and distance
                    // 20, a new distance of 5 gives 25 and 5, and 50 and 5.
                    CLineOrientationProperties* pValue = new CLineOrientationProperties(*pAlongOwn);
                    if (pRecord->nPercentFlag)
                        pValue->SetPercentAlong(pRecord->nPercentAlong);
                    if (pRecord->nDistanceFlag)
                        pValue->SetDistance(pRecord->nDistance);
                    ownAlongs.emplace_back(new CSetPropertiesCommand(m_pModel, pValue, 0xFFFF));
                    ownAlongs.back()->AddComponent(pMember);
                }
            }
            // The shared commands come before the per-label ones in the macro; either is left out
            // if no component joined it.
            enableCommand.AppendTo(pMacro.get());
            orientationCommand.AppendTo(pMacro.get());
            for (auto& pCommand : ownAlongs)
                pMacro->AddSubCommand(pCommand.release());
        }
        pRecord->bEnabled = bCanEdit;
    }

    // The count is taken before ApplyCustomPages, so that call is made just with a macro that
    // already has sub-commands. On the null return pMacro deletes the empty macro.
    if (pMacro->GetSubCommandList()->GetSize() == 0)
        return nullptr;
    ApplyCustomPages(pMacro.get());
    return pMacro.release();
}
