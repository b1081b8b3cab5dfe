#include "TestWindows.h"

using namespace user_test;

namespace {

using WindowClasses = WindowTest;

// Modules other than the program: the table only keys by the handle.
HINSTANCE const MODULE_A = reinterpret_cast<HINSTANCE>(0x10000);
HINSTANCE const MODULE_B = reinterpret_cast<HINSTANCE>(0x20000);
HINSTANCE const MODULE_C = reinterpret_cast<HINSTANCE>(0x30000);

LRESULT CALLBACK ProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK ProcB(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

ATOM Register(HINSTANCE module, const char* name, WNDPROC proc, UINT style = 0)
{
    WNDCLASSEXA info{};
    info.cbSize = sizeof(info);
    info.style = style;
    info.hInstance = module;
    info.lpfnWndProc = proc;
    info.lpszClassName = name;
    return RegisterClassExA(&info);
}

// The procedure a window of `name` made for `module` gets, or nullptr when none is found.
WNDPROC ProcFor(HINSTANCE module, LPCSTR name)
{
    HWND window = CreateWindowExA(0, name, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, module, nullptr);
    if (!window)
        return nullptr;
    const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
    DestroyWindow(window);
    return proc;
}

TEST_F(WindowClasses, LocalClassesBelongToTheirModule)
{
    const ATOM a = Register(MODULE_A, "Widget", ProcA);
    const ATOM b = Register(MODULE_B, "widget", ProcB);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    EXPECT_EQ(a, b);   // one name, one atom
    EXPECT_EQ(ProcFor(MODULE_A, "WIDGET"), ProcA);
    EXPECT_EQ(ProcFor(MODULE_B, "Widget"), ProcB);
    EXPECT_EQ(ProcFor(MODULE_B, MAKEINTATOM(b)), ProcB);
    SetLastError(0);
    EXPECT_EQ(ProcFor(MODULE_C, "Widget"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(Register(MODULE_A, "Widget", ProcB), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

    WNDCLASSEXA info{};
    EXPECT_EQ(GetClassInfoExA(MODULE_B, "Widget", &info), static_cast<BOOL>(b));
    EXPECT_EQ(info.lpfnWndProc, ProcB);
    EXPECT_EQ(info.hInstance, MODULE_B);
    // Each module takes away its own.
    EXPECT_FALSE(UnregisterClassA("Widget", MODULE_C));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
    EXPECT_TRUE(UnregisterClassA("Widget", MODULE_A));
    EXPECT_EQ(ProcFor(MODULE_A, "Widget"), nullptr);
    EXPECT_EQ(ProcFor(MODULE_B, "Widget"), ProcB);
    EXPECT_TRUE(UnregisterClassA(MAKEINTATOM(b), MODULE_B));
}

TEST_F(WindowClasses, LookupTriesLocalThenGlobalClasses)
{
    ASSERT_NE(Register(MODULE_A, "Shared", ProcA, CS_GLOBALCLASS), 0);
    // A second global class of the name fails, whoever registers it.
    EXPECT_EQ(Register(MODULE_B, "Shared", ProcB, CS_GLOBALCLASS), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(ProcFor(MODULE_C, "Shared"), ProcA);
    EXPECT_EQ(ProcFor(nullptr, "Shared"), ProcA);
    ASSERT_NE(Register(MODULE_B, "Shared", ProcB), 0);
    EXPECT_EQ(ProcFor(MODULE_B, "Shared"), ProcB);
    EXPECT_EQ(ProcFor(MODULE_C, "Shared"), ProcA);
    // A null module is the program's own.
    ASSERT_NE(Register(nullptr, "Program", ProcB), 0);
    EXPECT_EQ(ProcFor(GetModuleHandleA(nullptr), "Program"), ProcB);
    EXPECT_TRUE(UnregisterClassA("Program", GetModuleHandleA(nullptr)));
    EXPECT_TRUE(UnregisterClassA("Shared", MODULE_B));
    EXPECT_TRUE(UnregisterClassA("Shared", MODULE_A));
}

// An application's class named like a system class wins for its module only,
// whichever is registered first, and the system's windows keep theirs.
TEST_F(WindowClasses, SystemClassesStandApartFromTheApplications)
{
    static int s_nCreated = 0;
    const WNDPROC counting = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_NCCREATE)
            ++s_nCreated;
        return DefWindowProcA(window, message, wParam, lParam);
    };
    ASSERT_NE(Register(nullptr, "#32770", counting), 0);
    ASSERT_NE(Register(MODULE_A, "VantorTrayTip", counting, CS_GLOBALCLASS), 0);
    HWND owner = MakeTopLevel(RECT{100, 100, 400, 300});
    platform::ui::SetMessageBoxHook([&](const platform::ui::MessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(MessageBoxA(owner, "Text", "Caption", MB_OK), IDOK);
    platform::ui::SetMessageBoxHook(nullptr);
    platform::ui::ClearMessageBoxLog();
    EXPECT_EQ(s_nCreated, 0);
    EXPECT_EQ(ProcFor(nullptr, "#32770"), counting);
    EXPECT_EQ(s_nCreated, 1);
    EXPECT_EQ(ProcFor(MODULE_B, "#32770"), reinterpret_cast<WNDPROC>(DefDlgProcA));
    // The integer atom names the same class.
    EXPECT_EQ(ProcFor(MODULE_B, WC_DIALOG), reinterpret_cast<WNDPROC>(DefDlgProcA));

    // The system's own class cannot be taken away by an application.
    EXPECT_TRUE(UnregisterClassA("#32770", nullptr));
    EXPECT_FALSE(UnregisterClassA("#32770", nullptr));
    WNDCLASSEXA info{};
    EXPECT_TRUE(GetClassInfoExA(nullptr, "#32770", &info));
    EXPECT_EQ(info.lpfnWndProc, reinterpret_cast<WNDPROC>(DefDlgProcA));
    EXPECT_EQ(info.cbWndExtra, DLGWINDOWEXTRA);
    EXPECT_TRUE(UnregisterClassA("VantorTrayTip", MODULE_A));
}

} // namespace
