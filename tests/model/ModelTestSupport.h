// Small helpers shared by the model tests: archives in memory and checks for
// the engine's conversion error.
#pragma once

#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "framework/Archive.h"
#include "framework/MemFile.h"
#include "model/LVPropCvtException.h"

// The bytes an archive holds after store(ar).
inline std::vector<BYTE> StoreToBytes(const std::function<void(CArchive&)>& store)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
    }
    const DWORD nLength = file.GetLength();
    std::vector<BYTE> bytes(nLength);
    file.SeekToBegin();
    file.Read(bytes.data(), nLength);
    return bytes;
}

// Runs load(ar) over a copy of the bytes.
inline void LoadFromBytes(std::vector<BYTE> bytes, const std::function<void(CArchive&)>& load)
{
    BYTE empty = 0;
    CMemFile file(bytes.empty() ? &empty : bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    load(ar);
    ar.Close();
}

// The object of the class read from the bytes when it is a T, with one
// reference taken for the caller before the archive gives back its own; null
// otherwise (the archive then frees it).
template <class T>
T* LoadCounted(const std::vector<BYTE>& bytes, const CRuntimeClass* pClass)
{
    T* pObject = nullptr;
    LoadFromBytes(bytes, [&](CArchive& ar) {
        pObject = dynamic_cast<T*>(ar.ReadObject(pClass));
        if (pObject)
            pObject->AddRef();
    });
    return pObject;
}

// True when action raised CLVPropCvtException (which is then deleted).
inline bool RaisesPropCvt(const std::function<void()>& action)
{
    try {
        action();
    } catch (CLVPropCvtException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// Whether loading the bytes ends in the archive's exception.
inline bool LoadRaisesArchiveError(const std::vector<BYTE>& bytes, const std::function<void(CArchive&)>& load)
{
    try {
        LoadFromBytes(bytes, load);
    } catch (CArchiveException* e) {
        e->Delete();
        return true;
    }
    return false;
}
