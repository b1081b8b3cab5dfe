// The dialog manager: a dialog of 60 standard controls (labels, edits, check
// boxes, radio buttons, push buttons and group boxes) made from a template
// in memory, shown and painted the first time, then destroyed.
#include <platform/clock.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class CTemplate {
public:
    void Word(WORD value) { m_words.push_back(value); }
    void Dword(DWORD value)
    {
        Word(static_cast<WORD>(value));
        Word(static_cast<WORD>(value >> 16));
    }
    void Text(const std::string& text)
    {
        for (unsigned char c : text)
            Word(c);
        Word(0);
    }
    void Align()
    {
        if (m_words.size() % 2)
            Word(0);
    }
    void Item(WORD classAtom, const std::string& title, DWORD style, WORD id, short x, short y, short cx, short cy)
    {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        for (short value : {x, y, cx, cy})
            Word(static_cast<WORD>(value));
        Word(id);
        Word(0xFFFF);
        Word(classAtom);
        Text(title);
        Word(0);
    }
    std::vector<WORD> m_words;
};

constexpr WORD BUTTON = 0x0080, EDIT = 0x0081, STATIC = 0x0082;

// Ten rows of a label, an edit, a check box, a radio button, a push button
// and a group box around the row: 60 controls.
std::vector<WORD> SixtyControls()
{
    CTemplate out;
    out.Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | WS_VISIBLE);
    out.Dword(0);
    out.Word(60);
    for (short value : {10, 10, 330, 250})
        out.Word(static_cast<WORD>(value));
    out.Word(0);
    out.Word(0);
    out.Text("Sixty controls");
    out.Word(8);
    out.Text("MS Shell Dlg");
    for (WORD row = 0; row < 10; ++row) {
        const short y = static_cast<short>(4 + row * 24);
        const WORD id = static_cast<WORD>(100 + row * 10);
        out.Item(BUTTON, "Row " + std::to_string(row), BS_GROUPBOX, id, 4, y, 322, 22);
        out.Item(STATIC, "&Name:", SS_LEFT, id + 1, 10, static_cast<short>(y + 9), 40, 8);
        out.Item(EDIT, "Text of row " + std::to_string(row), ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, id + 2, 52,
                 static_cast<short>(y + 7), 90, 12);
        out.Item(BUTTON, "&Check", BS_AUTOCHECKBOX | WS_TABSTOP, id + 3, 150, static_cast<short>(y + 8), 50, 10);
        out.Item(BUTTON, "&Radio", BS_AUTORADIOBUTTON | WS_TABSTOP, id + 4, 205, static_cast<short>(y + 8), 50, 10);
        out.Item(BUTTON, "&Apply", BS_PUSHBUTTON | WS_TABSTOP, id + 5, 265, static_cast<short>(y + 6), 55, 14);
    }
    return out.m_words;
}

INT_PTR CALLBACK Procedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

void CreateAndPaintSixtyControls(benchmark::State& state)
{
    platform::clock::UseVirtual(1'000'000);
    platform::ui::Reset();
    const std::vector<WORD> words = SixtyControls();
    // DLGTEMPLATE wants 4-byte alignment; a vector of WORD gives only 2.
    std::vector<DWORD> aligned((words.size() + 1) / 2);
    std::memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
    auto* dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data());
    int controls = 0;
    for (auto _ : state) {
        HWND dialog = CreateDialogIndirectParamA(nullptr, dialogTemplate, nullptr, Procedure, 0);
        platform::ui::RunUntilIdle();   // the first paint of the dialog and every control
        state.PauseTiming();
        controls = 0;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            ++controls;
        DestroyWindow(dialog);
        platform::ui::RunUntilIdle();
        state.ResumeTiming();
    }
    if (controls != 60)
        state.SkipWithError("the dialog did not get its 60 controls");
    platform::ui::Reset();
    platform::clock::UseReal();
}
BENCHMARK(CreateAndPaintSixtyControls)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
