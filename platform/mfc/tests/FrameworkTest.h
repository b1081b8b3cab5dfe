// Shared test windows of the framework's tests: a fresh desktop per test,
// and a plain child class standing for a control.
#pragma once

#include <afxwin.h>
#include <platform/ui_harness.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mfc_test {

// A window class of our own with the platform's default procedure, for
// windows the framework did not make.
LPCSTR PlainClass();
HWND MakePlainChild(HWND hParent, int nID, const RECT& rect = RECT{10, 10, 60, 40});

struct FrameworkTest : ::testing::Test {
    void SetUp() override { platform::ui::Reset(); }
    void TearDown() override
    {
        platform::ui::Reset();
        CWnd::DeleteTempMap();
    }
};

// A top-level framework window that keeps a log of what its handlers saw.
class CLogWnd : public CWnd {
public:
    BOOL CreateTopLevel(LPCSTR lpszName = "Test", const RECT& rect = RECT{50, 50, 450, 350});
    std::vector<std::string> m_log;
    void Log(std::string entry) { m_log.push_back(std::move(entry)); }
};

// A dialog template in memory with one edit field (id kTemplateEditId), as
// the resource compiler lays it out: header, no menu, the default class,
// caption, font, then the item.
const int kTemplateEditId = 100;

class COneEditTemplate {
public:
    explicit COneEditTemplate(DWORD dwStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE)
    {
        DLGTEMPLATE header{static_cast<DWORD>(DS_SETFONT | dwStyle), 0, 1, 10, 10, 160, 60};
        Append(&header, sizeof header);
        Word(0);
        Word(0);
        Text("Name");
        Word(8);
        Text("MS Shell Dlg");
        Align();
        DLGITEMTEMPLATE item{ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_CHILD | WS_VISIBLE, 0, 8, 8, 140, 14,
                             static_cast<WORD>(kTemplateEditId)};
        Append(&item, sizeof item);
        Word(0xFFFF);
        Word(0x0081);   // EDIT
        Text("");
        Word(0);
    }
    LPCDLGTEMPLATE Get() const { return reinterpret_cast<LPCDLGTEMPLATE>(m_bytes.data()); }

private:
    void Append(const void* p, size_t n)
    {
        const auto* bytes = static_cast<const unsigned char*>(p);
        m_bytes.insert(m_bytes.end(), bytes, bytes + n);
    }
    void Word(WORD w) { Append(&w, sizeof w); }
    void Text(const char* psz)
    {
        for (; *psz; ++psz)
            Word(static_cast<unsigned char>(*psz));
        Word(0);
    }
    void Align()
    {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
    std::vector<unsigned char> m_bytes;
};

} // namespace mfc_test
