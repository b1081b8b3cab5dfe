// BSTR and VARIANT. A BSTR points just after a 32-bit byte count, and ends
// with a terminator that the count does not include.
#include <oleauto.h>

#include <cstdlib>
#include <cstring>

extern "C" BSTR WINAPI SysAllocStringLen(const OLECHAR* pch, UINT cch)
{
    // Keeps prefix, text and terminator together within 0x7FFFFFFF bytes, so the size sums below
    // cannot wrap.
    if (cch > (0x7FFFFFFFu - sizeof(DWORD) - sizeof(OLECHAR)) / sizeof(OLECHAR))
        return nullptr;
    const DWORD bytes = static_cast<DWORD>(cch * sizeof(OLECHAR));
    auto* block = static_cast<BYTE*>(std::malloc(sizeof(DWORD) + bytes + sizeof(OLECHAR)));
    if (!block)
        return nullptr;
    std::memcpy(block, &bytes, sizeof bytes);
    // The caller gets a pointer past the count, not the start of the block, so only SysFreeString
    // may free it.
    auto* text = reinterpret_cast<OLECHAR*>(block + sizeof(DWORD));
    if (pch)
        std::memcpy(text, pch, bytes);
    else
        std::memset(text, 0, bytes);
    text[cch] = 0;
    return text;
}

extern "C" BSTR WINAPI SysAllocString(const OLECHAR* psz)
{
    if (!psz)
        return nullptr;
    // Stops at the first zero; text with embedded zeros has to go through SysAllocStringLen.
    UINT length = 0;
    while (psz[length])
        ++length;
    return SysAllocStringLen(psz, length);
}

extern "C" void WINAPI SysFreeString(BSTR bstr)
{
    if (bstr)
        std::free(reinterpret_cast<BYTE*>(bstr) - sizeof(DWORD));
}

extern "C" UINT WINAPI SysStringLen(BSTR bstr)
{
    if (!bstr)
        return 0;
    DWORD bytes = 0;
    // The stored count is in bytes: 6 means three two-byte characters. Embedded zeros are counted
    // too.
    std::memcpy(&bytes, reinterpret_cast<BYTE*>(bstr) - sizeof(DWORD), sizeof bytes);
    return bytes / sizeof(OLECHAR);
}

extern "C" void WINAPI VariantInit(VARIANT* pvarg)
{
    if (!pvarg)
        return;
    std::memset(pvarg, 0, sizeof *pvarg);
    pvarg->vt = VT_EMPTY;
}

extern "C" HRESULT WINAPI VariantClear(VARIANT* pvarg)
{
    if (!pvarg)
        return E_INVALIDARG;
    // The type tag selects the union member, so the release must come before VariantInit wipes
    // both.
    if (pvarg->vt == VT_BSTR)
        SysFreeString(pvarg->bstrVal);
    else if (pvarg->vt == VT_UNKNOWN && pvarg->punkVal)
        pvarg->punkVal->Release();
    // Leaves VT_EMPTY behind, so clearing the same variant twice does not release its content
    // twice.
    VariantInit(pvarg);
    return S_OK;
}
