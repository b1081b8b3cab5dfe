/*
 * Measures four window-message paths on the harness's window system: a synchronous send, a post
 * followed by a dispatch loop, a full repaint of 200 child windows, and a timer tick that repaints
 * ten of them. The two message benchmarks use a hidden window whose procedure does almost nothing,
 * so the cost of delivery dominates. The two paint benchmarks share a top-level window with a grid
 * of children and let RunUntilIdle or AdvanceClock carry out the painting. Each benchmark
 * registers the classes through the same helper and destroys its own window.
 */
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Returning wParam + 1 lets SendMessages feed each result into the next call: starting from 0,
    // the value after 500 sends is 500.
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Paints its client area in a colour of its own, as a skinned control does.
LRESULT CALLBACK PaintingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        // BeginPaint validates the update region; without it the window would stay dirty and
        // WM_PAINT would keep coming.
        HDC dc = BeginPaint(window, &paint);
        RECT client{};
        GetClientRect(window, &client);
        // The control id gives the red part, so child 5 paints RGB(5, 120, 200). The brush is made
        // for each paint and must be deleted each time, or GDI objects would pile up.
        HBRUSH brush = CreateSolidBrush(RGB(GetDlgCtrlID(window) % 256, 120, 200));
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(window, &paint);
        return 0;
    }
    if (message == WM_TIMER) {
        // Every tick repaints ten of the children.
        for (int id = 1; id <= 10; ++id)
            InvalidateRect(GetDlgItem(window, id), nullptr, FALSE);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void RegisterClasses()
{
    // The static initialiser runs once per process, because registering the same class name again
    // would fail.
    static const bool registered = [] {
        WNDCLASSA counting{};
        counting.lpfnWndProc = CountingProc;
        counting.lpszClassName = "BenchCounting";
        WNDCLASSA painting{};
        painting.lpfnWndProc = PaintingProc;
        painting.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        painting.lpszClassName = "BenchPainting";
        return RegisterClassA(&counting) && RegisterClassA(&painting);
    }();
    (void)registered;
}

// A top-level window with 200 children in a 20 x 10 grid.
HWND MakeDesktopWith200Children()
{
    RegisterClasses();
    HWND top = CreateWindowExA(0, "BenchPainting", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 1000, 700, nullptr,
                               nullptr, nullptr, nullptr);
    // For i = 37 the column is 17 and the row 1, which gives x = 826 and y = 74. Ids start at 1,
    // matching the ids the timer branch looks up.
    for (int i = 0; i < 200; ++i) {
        CreateWindowExA(0, "BenchPainting", "", WS_CHILD | WS_VISIBLE, 10 + (i % 20) * 48, 10 + (i / 20) * 64, 44, 60, top,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(i + 1)), nullptr, nullptr);
    }
    // The first paints are finished here, before the caller's timed loop starts.
    platform::ui::RunUntilIdle();
    return top;
}

void SendMessages(benchmark::State& state)
{
    RegisterClasses();
    HWND window = CreateWindowExA(0, "BenchCounting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    WPARAM value = 0;
    for (auto _ : state)
        value = static_cast<WPARAM>(SendMessageA(window, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
    state.SetItemsProcessed(state.iterations());
    DestroyWindow(window);
}
BENCHMARK(SendMessages);

void PostAndDispatchMessages(benchmark::State& state)
{
    RegisterClasses();
    HWND window = CreateWindowExA(0, "BenchCounting", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    constexpr int BATCH = 1000;
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i)
            PostMessageA(window, WM_USER, static_cast<WPARAM>(i), 0);
        MSG msg{};
        // The null window filter takes every message of this thread, and the loop ends once the
        // queue is empty, so no iteration leaves messages to the next.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    state.SetItemsProcessed(state.iterations() * BATCH);
    DestroyWindow(window);
}
BENCHMARK(PostAndDispatchMessages);

void FullRepaintOf200Children(benchmark::State& state)
{
    HWND top = MakeDesktopWith200Children();
    for (auto _ : state) {
        // This call only marks the areas as dirty; the painting itself happens in RunUntilIdle,
        // which therefore belongs inside the timed loop.
        RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        platform::ui::RunUntilIdle();
    }
    DestroyWindow(top);
}
BENCHMARK(FullRepaintOf200Children)->Unit(benchmark::kMicrosecond);

void TimerTickInvalidatingTenChildren(benchmark::State& state)
{
    // The clock is switched before SetTimer so that the 80 ms period runs on virtual time, which
    // the loop advances by exactly one period per iteration.
    platform::clock::UseVirtual(0);
    HWND top = MakeDesktopWith200Children();
    SetTimer(top, 100, 80, nullptr);
    for (auto _ : state)
        platform::ui::AdvanceClock(80);   // one tick: WM_TIMER, then ten WM_PAINTs
    KillTimer(top, 100);
    DestroyWindow(top);
    platform::clock::UseReal();
}
BENCHMARK(TimerTickInvalidatingTenChildren)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
