// CColorDialog: the common colour chooser. m_cc is its record; DoModal
// answers IDOK with the chosen colour in GetColor(), or IDCANCEL.
#pragma once

#include <mfc/CDialog.h>

#include <commdlg.h>

class CColorDialog : public CDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = NULL);

    CHOOSECOLORA m_cc{};

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    // The sixteen custom colours, shared by every chooser of the program.
    static COLORREF* GetSavedCustomColors();
};
