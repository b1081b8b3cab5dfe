// CObject: the root of the framework's classes, with run-time class
// information, and the macros that give a class its own.
//
//   DECLARE_DYNAMIC(C) / IMPLEMENT_DYNAMIC(C, B)       IsKindOf, GetRuntimeClass
//   DECLARE_DYNCREATE(C) / IMPLEMENT_DYNCREATE(C, B)   also CreateObject
//   RUNTIME_CLASS(C)                                   C's CRuntimeClass
#pragma once

#include <mfc/CRuntimeClass.h>

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)                                            \
public:                                                                        \
    static CRuntimeClass class##class_name;                                    \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                          \
    DECLARE_DYNAMIC(class_name)                                                \
    static CObject* CreateObject();

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)   \
    CRuntimeClass class_name::class##class_name = {                            \
        #class_name, static_cast<int>(sizeof(class_name)), wSchema, pfnNew,    \
        RUNTIME_CLASS(base_class_name)};                                       \
    CRuntimeClass* class_name::GetRuntimeClass() const                         \
    {                                                                          \
        return RUNTIME_CLASS(class_name);                                      \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                         \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                       \
    CObject* class_name::CreateObject() { return new class_name; }             \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF,                \
                           class_name::CreateObject)

class CObject {
public:
    static CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual CRuntimeClass* GetRuntimeClass() const;
    // TRUE when the object's class is pClass or derives from it.
    BOOL IsKindOf(const CRuntimeClass* pClass) const;

protected:
    CObject() = default;
    // Framework objects are not copied: a copy would share handles.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};
