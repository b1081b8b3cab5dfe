// Run-time class information: the name, size, base and factory of a class
// that declares itself dynamic, so that objects can be asked what they are
// (IsKindOf) and made by class (CreateObject) without C++ RTTI.
#pragma once

#include <windef.h>

class CObject;

struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                       // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)();      // NULL: no dynamic creation
    CRuntimeClass* m_pBaseClass;          // NULL for CObject

    // A new object of the class, or NULL when the class cannot be created
    // dynamically (it was declared DYNAMIC, not DYNCREATE).
    CObject* CreateObject();
    // TRUE when this class is pBaseClass or derives from it.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};
