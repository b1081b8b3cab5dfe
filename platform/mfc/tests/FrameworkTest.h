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

} // namespace mfc_test
