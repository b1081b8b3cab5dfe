// Typing into the edit control: one character in and out again (WM_CHAR,
// then Backspace) in an edit that holds 1,000 characters, each followed by
// the repaint it causes, as a person typing sees it. The figure is the CPU
// time of one keystroke.
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

HWND MakeEdit(DWORD style, int width, int height)
{
    platform::clock::UseVirtual(1'000'000);
    platform::ui::Reset();
    HWND top = CreateWindowExA(0, "Edit", "", WS_POPUP | WS_VISIBLE | WS_BORDER | style, 20, 20, width, height,
                               nullptr, nullptr, nullptr, nullptr);
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    SendMessageA(top, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    std::string text;
    for (int i = 0; text.size() < 1000; ++i)
        text += (i % 7 == 6) ? ' ' : static_cast<char>('a' + i % 26);
    text.resize(1000);
    SetWindowTextA(top, text.c_str());
    SetFocus(top);
    // The caret in the middle of the text, where typing costs the most.
    SendMessageA(top, EM_SETSEL, 500, 500);
    SendMessageA(top, EM_SCROLLCARET, 0, 0);
    platform::ui::RunUntilIdle();
    return top;
}

void TypeKeystrokes(benchmark::State& state, HWND edit)
{
    for (auto _ : state) {
        SendMessageA(edit, WM_CHAR, 'x', 0);
        platform::ui::RunUntilIdle();
        SendMessageA(edit, WM_CHAR, '\b', 0);
        platform::ui::RunUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * 2);
    state.counters["us_per_keystroke"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    DestroyWindow(edit);
}

void BM_TypeIntoSingleLineEditOf1000(benchmark::State& state)
{
    TypeKeystrokes(state, MakeEdit(ES_AUTOHSCROLL, 300, 24));
}
BENCHMARK(BM_TypeIntoSingleLineEditOf1000);

void BM_TypeIntoWrappedMultiLineEditOf1000(benchmark::State& state)
{
    TypeKeystrokes(state, MakeEdit(ES_MULTILINE, 300, 200));
}
BENCHMARK(BM_TypeIntoWrappedMultiLineEditOf1000);

} // namespace

BENCHMARK_MAIN();
