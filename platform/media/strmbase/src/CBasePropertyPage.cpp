/*
 * Base for a property page that tracks whether an object is attached and whether edits are
 * pending. SetObjects drives OnConnect and OnDisconnect, and Apply hands pending edits to
 * OnApplyChanges.
 */
#include <CBasePropertyPage.h>

CBasePropertyPage::CBasePropertyPage(const char* pName, LPUNKNOWN pUnk, int dialogId, int titleId)
    : CUnknown(pName, pUnk)
    , m_nDialogId(dialogId)
    , m_nTitleId(titleId)
{
}

STDMETHODIMP CBasePropertyPage::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (IsEqualGUID(riid, IID_IPropertyPage))
        return GetInterface(static_cast<IPropertyPage*>(this), ppv);
    return CUnknown::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP CBasePropertyPage::SetObjects(ULONG cObjects, IUnknown** ppUnk)
{
    if (cObjects == 0) {
        if (!m_bObjectSet)
            return S_OK;
        m_bObjectSet = FALSE;
        return OnDisconnect();
    }
    if (!ppUnk)
        return E_POINTER;
    // The old object is let go before the new one is connected, so if OnConnect fails the page is
    // left with no object.
    if (m_bObjectSet) {
        OnDisconnect();
        m_bObjectSet = FALSE;
    }
    const HRESULT hr = OnConnect(ppUnk[0]);
    if (SUCCEEDED(hr))
        m_bObjectSet = TRUE;
    return hr;
}

STDMETHODIMP CBasePropertyPage::IsPageDirty()
{
    return m_bDirty ? S_OK : S_FALSE;
}

STDMETHODIMP CBasePropertyPage::Apply()
{
    if (!m_bObjectSet)
        return E_UNEXPECTED;
    if (!m_bDirty)
        return S_OK;
    const HRESULT hr = OnApplyChanges();
    // A failed apply keeps the page dirty, so the changes can be applied again.
    if (SUCCEEDED(hr))
        m_bDirty = FALSE;
    return hr;
}
