// The object side of a property page: connecting to the objects it edits
// (SetObjects calls OnDisconnect, then OnConnect with the first object),
// and the dirty state that Apply acts on. The page's dialog and its
// messages come with the window system.
#pragma once

#include <CUnknown.h>
#include <ocidl.h>

class CBasePropertyPage : public CUnknown, public IPropertyPage {
public:
    // dialogId and titleId name the page's dialog and title resources.
    CBasePropertyPage(const char* pName, LPUNKNOWN pUnk, int dialogId, int titleId);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // cObjects 0 disconnects; otherwise the page connects to ppUnk[0].
    STDMETHODIMP SetObjects(ULONG cObjects, IUnknown** ppUnk) override;
    STDMETHODIMP IsPageDirty() override;
    // Calls OnApplyChanges when the page is dirty, then clears the flag.
    STDMETHODIMP Apply() override;

    virtual HRESULT OnConnect(IUnknown*) { return S_OK; }
    virtual HRESULT OnDisconnect() { return S_OK; }
    virtual HRESULT OnApplyChanges() { return S_OK; }

    int DialogId() const { return m_nDialogId; }
    int TitleId() const { return m_nTitleId; }

protected:
    BOOL m_bDirty = FALSE;
    BOOL m_bObjectSet = FALSE;

private:
    int m_nDialogId;
    int m_nTitleId;
};
