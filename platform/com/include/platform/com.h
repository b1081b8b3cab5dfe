// Services of the COM runtime for the platform's own areas: identifiers as
// ANSI text, and the table of built-in classes that CoCreateInstance serves
// without the registry.
#pragma once

#include <objbase.h>

#include <string>

namespace platform::com {

// "{42CB4C3A-1671-40C1-B550-9A2061C02C11}": upper-case hex, in braces.
std::string FormatGuid(REFGUID guid);
// Accepts exactly the form above (either letter case); false otherwise.
[[nodiscard]] bool ParseGuid(const char* text, GUID* guid);

// Creates an instance of a built-in class: the result of QueryInterface
// for riid on a new object, as IClassFactory::CreateInstance answers.
typedef HRESULT (*PFN_CREATE_BUILTIN)(IUnknown* pUnkOuter, REFIID riid, void** ppv);

// Registers a class served inside the platform (filter graph, filter
// mapper, file filters...). The last registration of a class identifier wins.
void RegisterBuiltInClass(REFCLSID clsid, PFN_CREATE_BUILTIN create);

// The in-process server file that HKEY_CLASSES_ROOT names for a class
// (CLSID\{...}\InprocServer32), as CoCreateInstance would load it;
// REGDB_E_CLASSNOTREG when none is named. Reading commits nothing.
[[nodiscard]] HRESULT ReadInprocServerPath(REFCLSID clsid, std::string* path);

// True when the calling thread has COM initialised.
bool IsInitializedOnThisThread();

} // namespace platform::com
