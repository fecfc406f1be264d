/*
 * Moves one field of a property group to and from a VARIANT. GetVarType picks the VARIANT type
 * from the field's kind and the conversion mode, and both Read and Write start from it, so a value
 * read in one mode can be written back in the same mode. The kind also decides which of the stored
 * functions is called; the factory that built the accessor filled in just the pair for that kind.
 */
#include "model/PropertyAccessor.h"

#include "model/OleValue.h"

VARTYPE CPropertyAccessor::GetVarType(BOOL bFull) const
{
    switch (m_nKind) {
    case PROPKIND_CHAR:
        // Basic mode carries a signed char in an unsigned byte: -1 is read as 255, and Write casts
        // 255 back to -1.
        return bFull ? VT_I1 : VT_UI1;
    case PROPKIND_BYTE:
        return VT_UI1;
    case PROPKIND_SHORT:
        return VT_I2;
    case PROPKIND_WORD:
        return bFull ? VT_UI2 : VT_I2;
    case PROPKIND_INT:
    case PROPKIND_LONG:
        return VT_I4;
    case PROPKIND_UINT:
    case PROPKIND_ULONG:
        return bFull ? VT_UI4 : VT_I4;
    case PROPKIND_FLOAT:
        return VT_R4;
    case PROPKIND_DOUBLE:
        return VT_R8;
    case PROPKIND_TEXT:
    case PROPKIND_BSTR:
        return VT_BSTR;
    case PROPKIND_STRING:
        return bFull ? VT_BSTR : VT_EMPTY;
    default:
        return VT_EMPTY;
    }
}

void CPropertyAccessor::Read(CPropertyGroup& group, VARIANT* pOut, BOOL bFull) const
{
    const VARTYPE vt = GetVarType(bFull);
    // The type is set before the union is filled; for VT_EMPTY no union member is written.
    pOut->vt = vt;
    switch (m_nKind) {
    case PROPKIND_CHAR:
    case PROPKIND_BYTE:
        if (vt == VT_I1)
            pOut->cVal = static_cast<CHAR>(m_getInteger(group));
        else
            pOut->bVal = static_cast<BYTE>(m_getInteger(group));
        break;
    case PROPKIND_SHORT:
    case PROPKIND_WORD:
        if (vt == VT_UI2)
            pOut->uiVal = static_cast<USHORT>(m_getInteger(group));
        else
            pOut->iVal = static_cast<SHORT>(m_getInteger(group));
        break;
    case PROPKIND_INT:
    case PROPKIND_UINT:
    case PROPKIND_LONG:
    case PROPKIND_ULONG:
        // The unsigned kinds use lVal too: it shares its 32 bits with ulVal, so a VT_UI4 reader
        // sees the same bits as an unsigned number.
        pOut->lVal = m_getInteger(group);
        break;
    case PROPKIND_FLOAT:
        pOut->fltVal = static_cast<float>(m_getReal(group));
        break;
    case PROPKIND_DOUBLE:
        pOut->dblVal = m_getReal(group);
        break;
    case PROPKIND_TEXT:
        pOut->bstrVal = AllocThreadBstr(m_getText(group));
        break;
    case PROPKIND_BSTR:
        // Cleared first so that a getter which writes nothing leaves a null string, not leftover
        // bits that a later VariantClear would try to free.
        pOut->bstrVal = nullptr;
        m_getBstr(group, &pOut->bstrVal);
        break;
    case PROPKIND_STRING:
        if (vt == VT_BSTR)
            pOut->bstrVal = AllocThreadBstr(m_getString(group));
        break;
    default:
        break;
    }
}

bool CPropertyAccessor::Write(CPropertyGroup& group, const VARIANT& value, BOOL bFull) const
{
    const VARTYPE vt = GetVarType(bFull);
    // There is no coercion here: a VT_I2 value offered to a LONG field is refused. The VT_EMPTY
    // test also keeps a CString field from being written in basic mode.
    if (vt == VT_EMPTY || value.vt != vt)
        return false;
    switch (m_nKind) {
    case PROPKIND_CHAR:
        m_setInteger(group, vt == VT_I1 ? value.cVal : static_cast<CHAR>(value.bVal));
        break;
    case PROPKIND_BYTE:
        m_setInteger(group, value.bVal);
        break;
    case PROPKIND_SHORT:
        m_setInteger(group, value.iVal);
        break;
    case PROPKIND_WORD:
        // In basic mode 65535 was read as the VT_I2 value -1; the cast to USHORT restores 65535
        // instead of passing -1 to the setter.
        m_setInteger(group, vt == VT_UI2 ? value.uiVal : static_cast<USHORT>(value.iVal));
        break;
    case PROPKIND_INT:
    case PROPKIND_UINT:
    case PROPKIND_LONG:
    case PROPKIND_ULONG:
        m_setInteger(group, value.lVal);
        break;
    case PROPKIND_FLOAT:
        m_setReal(group, value.fltVal);
        break;
    case PROPKIND_DOUBLE:
        m_setReal(group, value.dblVal);
        break;
    case PROPKIND_TEXT: {
        // A null BSTR reaches the setter as a null pointer, so it stays distinct from an empty
        // text.
        if (!value.bstrVal) {
            m_setText(group, nullptr);
        } else {
            // The local string must outlive the setter call, because the pointer passed on belongs
            // to its buffer.
            const CString text = BstrToThreadString(value.bstrVal);
            m_setText(group, text.GetString());
        }
        break;
    }
    case PROPKIND_BSTR:
        m_setBstr(group, value.bstrVal);
        break;
    case PROPKIND_STRING:
        m_setString(group, BstrToThreadString(value.bstrVal));
        break;
    default:
        return false;
    }
    return true;
}
