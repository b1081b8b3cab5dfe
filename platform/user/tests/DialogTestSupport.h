// Shared pieces of the dialog-manager tests: templates written into
// GlobalAlloc memory, stand-in controls that answer WM_GETDLGCODE as the
// standard ones do, and a dialog procedure whose answers a test sets.
#pragma once

#include "TestWindows.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace user_test {

struct CTemplateItem {
    std::string m_strClass;      // "#128" style ordinals are written as numbers
    std::string m_strTitle;
    DWORD m_dwStyle;
    WORD m_nId;
    short m_nX, m_nY, m_nWidth, m_nHeight;
};

// Writes a template the way a resource compiler lays it out.
class CTemplateWriter {
public:
    CTemplateWriter(DWORD style, short x, short y, short width, short height, const std::string& caption = "");
    CTemplateWriter& Extended(bool extended = true);
    CTemplateWriter& Font(WORD pointSize, const std::string& face, WORD weight = FW_NORMAL);
    CTemplateWriter& ClassName(const std::string& name);
    CTemplateWriter& Item(const CTemplateItem& item);
    // A GlobalAlloc block holding the template; the caller frees it.
    HGLOBAL Build() const;

private:
    DWORD m_dwStyle;
    short m_nX, m_nY, m_nWidth, m_nHeight;
    std::string m_strCaption;
    bool m_bExtended = false;
    WORD m_nPointSize = 0;
    WORD m_nWeight = FW_NORMAL;
    std::string m_strFace;
    std::string m_strClass;
    std::vector<CTemplateItem> m_items;
};

// Stand-in controls (application classes): "TButton" answers by its BS_*
// type and handles BM_SETCHECK/GETCHECK/CLICK/SETSTYLE, "TEdit" wants
// characters and arrows and has a selection, "TStatic" is a label. All
// record their messages in the CRecorder.
void RegisterTestControls();

// The dialog procedure of the tests: records every message; a handler set
// with OnDialog answers it (its result is the procedure's return value).
INT_PTR CALLBACK TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
using DialogHandler = std::function<INT_PTR(HWND, WPARAM, LPARAM)>;
void OnDialog(UINT message, DialogHandler handler);
void ClearDialogHandlers();
// Every message the dialog procedure saw, in order.
std::vector<CRecorded>& DialogMessages();

struct DialogTest : WindowTest {
    void SetUp() override;
    void TearDown() override;
    // A modeless dialog from the writer's template.
    HWND MakeDialog(const CTemplateWriter& writer, HWND owner = nullptr, LPARAM initParam = 0);
    // Runs the template modally; `steps` run one by one while it waits.
    INT_PTR RunModal(const CTemplateWriter& writer, HWND owner, std::vector<std::function<void()>> steps);
};

} // namespace user_test
