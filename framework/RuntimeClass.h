// CRuntimeClass: the run-time record of a framework class (its name, size,
// schema, creation function and base), and the macros that give a class one.
//
// Archives create objects by the name stored with them. That name is the run-time
// class name, which need not be the C++ name: IMPLEMENT_SERIAL_NAMED lets a class
// carry a short archive name such as "c22".
#pragma once

#include <windows.h>

class CObject;
class CArchive;

// A serial schema with this flag accepts objects stored under any schema number;
// the stored number is then available from CArchive::GetObjectSchema.
#define VERSIONABLE_SCHEMA (0x80000000)

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that are not serialisable
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass; // chain of the registered (serialisable) classes

    // A new object made by the default constructor, or null when the class
    // cannot be created dynamically.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class of that name, or null.
    static CRuntimeClass* FromName(LPCSTR lpszClassName);

    // The class record of a new-class entry in an archive: the schema word, the
    // name length and the name. Store writes it, Load reads it and answers the
    // registered class (null when no class carries the name) and the stored schema.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

// What the extraction operator of a serialisable class calls (CArchive::ReadObject),
// so that the class macros need nothing but this header.
CObject* AfxReadObjectOfClass(CArchive& ar, const CRuntimeClass* pClassRefRequested);

// Adds a class to the list that FromName and the archives search.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                                                                    \
public:                                                                                                                \
    static CRuntimeClass class##class_name;                                                                            \
    static CRuntimeClass* GetThisClass() { return &class##class_name; }                                                \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                                  \
    DECLARE_DYNAMIC(class_name)                                                                                        \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name)                                                                                     \
    DECLARE_DYNCREATE(class_name)                                                                                      \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define IMPLEMENT_RUNTIMECLASS_NAMED(class_name, base_class_name, wSchema, pfnNew, name)                               \
    CRuntimeClass class_name::class##class_name = {name,   static_cast<int>(sizeof(class_name)), wSchema,              \
                                                   pfnNew, RUNTIME_CLASS(base_class_name),       nullptr};             \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                                 \
    IMPLEMENT_RUNTIMECLASS_NAMED(class_name, base_class_name, 0xFFFF, nullptr, #class_name)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                               \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    IMPLEMENT_RUNTIMECLASS_NAMED(class_name, base_class_name, 0xFFFF, class_name::CreateObject, #class_name)

// A serialisable class stored in archives under archive_name.
#define IMPLEMENT_SERIAL_NAMED(class_name, base_class_name, wSchema, archive_name)                                     \
    CObject* class_name::CreateObject() { return new class_name; }                                                     \
    IMPLEMENT_RUNTIMECLASS_NAMED(class_name, base_class_name, wSchema, class_name::CreateObject, archive_name)         \
    static const AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));                                          \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                                               \
    {                                                                                                                  \
        pOb = static_cast<class_name*>(AfxReadObjectOfClass(ar, RUNTIME_CLASS(class_name)));                           \
        return ar;                                                                                                     \
    }

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                                         \
    IMPLEMENT_SERIAL_NAMED(class_name, base_class_name, wSchema, #class_name)
