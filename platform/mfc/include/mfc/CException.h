// The framework's exceptions. Thrown by pointer (throw new C...) as the
// framework does; the catcher ends them with Delete().
#pragma once

#include <mfc/CObject.h>

class CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    // bAutoDelete: Delete() frees the object (it was made with new).
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    void Delete();
    // Copies a description of the error into lpszError (at most nMaxError
    // characters with the terminator); FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);

protected:
    BOOL m_bAutoDelete;
};

// A resource (a window, a device context, a GDI object) could not be
// obtained or attached.
class CResourceException : public CException {
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException() = default;
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

[[noreturn]] void AfxThrowResourceException();
