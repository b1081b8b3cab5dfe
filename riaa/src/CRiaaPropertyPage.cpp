/*
 * Holds the property page's counted reference to the filter's quality interface: OnConnect
 * acquires it, and OnDisconnect or the destructor gives it back.
 */
#include "CRiaaPropertyPage.h"

#include <new>

CUnknown* CRiaaPropertyPage::CreateInstance(LPUNKNOWN pUnk, HRESULT* phr)
{
    auto* page = new (std::nothrow) CRiaaPropertyPage(pUnk, phr);
    if (!page && phr)
        *phr = E_OUTOFMEMORY;
    return page;
}

CRiaaPropertyPage::CRiaaPropertyPage(LPUNKNOWN pUnk, HRESULT* phr)
    : CBasePropertyPage(nullptr, pUnk, IDD_RIAA_PROPERTIES, IDS_RIAA_TITLE)
{
    if (phr)
        *phr = S_OK;
}

CRiaaPropertyPage::~CRiaaPropertyPage()
{
    if (m_pRiaaQuality)
        m_pRiaaQuality->Release();
}

HRESULT CRiaaPropertyPage::OnConnect(IUnknown* pUnknown)
{
    if (!pUnknown)
        return E_POINTER;
    IRiaaQuality* quality = nullptr;
    if (FAILED(pUnknown->QueryInterface(IID_IRiaaQuality, reinterpret_cast<void**>(&quality))) || !quality)
        return E_NOINTERFACE;
    // The old reference is released only once the new interface is in hand, so a failed connect
    // keeps the existing connection.
    if (m_pRiaaQuality)
        m_pRiaaQuality->Release();
    m_pRiaaQuality = quality;
    return S_OK;
}

HRESULT CRiaaPropertyPage::OnDisconnect()
{
    if (!m_pRiaaQuality)
        return E_UNEXPECTED;
    m_pRiaaQuality->Release();
    m_pRiaaQuality = nullptr;
    return S_OK;
}
