// vantor-control-gallery: every kind of button, static and scroll bar in a
// window, in the states a user meets; "--script FOLDER" presses, tabs and
// disables them headless and writes a PNG after each step.
#include <platform/clock.h>
#include <platform/presenter.h>
#include <platform/ui_harness.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// OK and Cancel have the standard IDOK and IDCANCEL values, 1 and 2. From ID_FLAT the numbers run
// on by one, so ID_CHECK is 101 and ID_LINK, used for the framed list, is 120; inserting a name
// shifts those after it.
enum : int {
    ID_OK = 1,
    ID_CANCEL = 2,
    ID_FLAT = 100,
    ID_CHECK,
    ID_CHECKED,
    ID_THREESTATE,
    ID_RADIO1,
    ID_RADIO2,
    ID_RADIO3,
    ID_PUSHLIKE,
    ID_GROUP,
    ID_MULTILINE,
    ID_LABEL,
    ID_CENTERED,
    ID_ETCHED,
    ID_FRAME,
    ID_SUNKEN,
    ID_BITMAP,
    ID_VBAR,
    ID_HBAR,
    ID_DISABLED_CHECK,
    ID_DISABLED_PUSH,
    ID_LINK,
};

// The frame-control parts in a row: caption boxes, scroll arrows (normal,
// pressed, inactive), the size grip and the menu glyphs.
void PaintParts(HDC dc)
{
    const std::pair<UINT, UINT> parts[] = {
        {DFC_CAPTION, DFCS_CAPTIONCLOSE},  {DFC_CAPTION, DFCS_CAPTIONMIN},   {DFC_CAPTION, DFCS_CAPTIONMAX},
        {DFC_CAPTION, DFCS_CAPTIONRESTORE}, {DFC_CAPTION, DFCS_CAPTIONHELP}, {DFC_SCROLL, DFCS_SCROLLUP},
        {DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED}, {DFC_SCROLL, DFCS_SCROLLLEFT | DFCS_INACTIVE},
        {DFC_SCROLL, DFCS_SCROLLCOMBOBOX}, {DFC_SCROLL, DFCS_SCROLLSIZEGRIP}, {DFC_MENU, DFCS_MENUARROW},
        {DFC_MENU, DFCS_MENUCHECK},        {DFC_MENU, DFCS_MENUBULLET},
    };
    // Thirteen boxes of 16 pixels at a step of 18 run from x = 260 to 492, which stops just short
    // of the vertical scroll bar at 495.
    int x = 260;
    for (const auto& [type, state] : parts) {
        RECT box{x, 240, x + 16, 256};
        DrawFrameControl(dc, &box, type, state);
        x += 18;
    }
}

LRESULT CALLBACK GalleryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        PostQuitMessage(0);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        // BeginPaint also validates the update region; without it Windows would keep sending
        // WM_PAINT.
        HDC dc = BeginPaint(window, &paint);
        PaintParts(dc);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Makes a visible child control. For a child window the menu argument carries the control id,
// which is what GetDlgItem later searches for.
HWND Add(HWND parent, const char* className, const char* text, DWORD style, int id, int x, int y, int w, int h)
{
    HWND control = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    // A control made outside a dialog starts in the system font, so each one is given the GUI font
    // here. FALSE leaves out an immediate redraw.
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

// Four 8-pixel bands fill the 32-pixel width, from RGB(0, 120, 255) to RGB(180, 120, 75). The
// caller receives the bitmap and owns it.
HBITMAP MakeSwatch()
{
    HDC screen = GetDC(nullptr);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 24);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int i = 0; i < 4; ++i) {
        RECT band{i * 8, 0, i * 8 + 8, 24};
        HBRUSH brush = CreateSolidBrush(RGB(60 * i, 120, 255 - 60 * i));
        FillRect(dc, &band, brush);
        DeleteObject(brush);
    }
    // The bitmap has to leave the DC before it is handed out, as a bitmap can be selected into
    // only one DC at a time.
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// A play glyph, black on the face colour, for the image buttons.
HBITMAP MakePlayGlyph()
{
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
    HDC dc = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all{0, 0, 12, 12};
    FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
    // Each column is two pixels shorter than the one before, one at either end: column 0 covers y
    // = 1 to 10, column 4 only y = 5 and 6. That narrows the glyph to a point on the right.
    for (int column = 0; column < 6; ++column) {
        RECT line{3 + column, 1 + column, 4 + column, 11 - column};
        FillRect(dc, &line, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return bitmap;
}

// Creates the window and its children. The order of the Add calls is also the Tab order, and
// WS_GROUP marks where each arrow-key group begins, so moving a call can change keyboard
// behaviour.
HWND CreateGallery()
{
    WNDCLASSA wc{};
    wc.lpfnWndProc = GalleryProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // A class brush given as a system colour is the colour index plus one, so that index 0 is not
    // mistaken for no brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "VantorControlGallery";
    RegisterClassA(&wc);
    HWND window = CreateWindowExA(0, wc.lpszClassName, "Controls", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE,
                                  40, 40, 520, 380, nullptr, nullptr, nullptr, nullptr);
    Add(window, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP, ID_OK, 330, 300, 75, 23);
    Add(window, "Button", "&Cancel", BS_PUSHBUTTON | WS_TABSTOP, ID_CANCEL, 415, 300, 75, 23);
    Add(window, "Button", "Flat", BS_PUSHBUTTON | BS_FLAT | WS_TABSTOP, ID_FLAT, 245, 300, 75, 23);
    Add(window, "Button", "Options", BS_GROUPBOX, ID_GROUP, 10, 10, 230, 180);
    Add(window, "Button", "&Loudness", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, ID_CHECK, 20, 30, 200, 18);
    HWND checked = Add(window, "Button", "Stereo &link", BS_AUTOCHECKBOX | WS_TABSTOP, ID_CHECKED, 20, 50, 200, 18);
    SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
    HWND three = Add(window, "Button", "Mixed state", BS_AUTO3STATE | WS_TABSTOP, ID_THREESTATE, 20, 70, 200, 18);
    SendMessageA(three, BM_SETCHECK, BST_INDETERMINATE, 0);
    // WS_GROUP starts the radio group here and the next WS_GROUP, on the push-like box, ends it.
    // Checking Rear or Centre by a click therefore clears Front but leaves the check boxes alone.
    HWND radio = Add(window, "Button", "&Front", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, ID_RADIO1, 20, 95, 200, 18);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    Add(window, "Button", "&Rear", BS_AUTORADIOBUTTON, ID_RADIO2, 20, 115, 200, 18);
    Add(window, "Button", "Centre", BS_AUTORADIOBUTTON, ID_RADIO3, 20, 135, 200, 18);
    HWND pushLike = Add(window, "Button", "Push-like", BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_GROUP | WS_TABSTOP,
                        ID_PUSHLIKE, 20, 158, 100, 23);
    SendMessageA(pushLike, BM_SETCHECK, BST_CHECKED, 0);
    Add(window, "Button", "A caption long enough to wrap onto a second line", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP,
        ID_MULTILINE, 130, 152, 100, 34);
    Add(window, "Static", "Left text that wraps at the end of its rectangle.", SS_LEFT, ID_LABEL, 260, 14, 240, 30);
    Add(window, "Static", "Centred", SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN, ID_CENTERED, 260, 50, 240, 22);
    Add(window, "Static", "", SS_ETCHEDHORZ, ID_ETCHED, 260, 82, 240, 2);
    Add(window, "Static", "", SS_ETCHEDFRAME, ID_FRAME, 260, 92, 110, 60);
    Add(window, "Static", "", SS_BLACKFRAME, ID_SUNKEN, 380, 92, 120, 60);
    // An SS_BITMAP static takes the size of its picture, so 10 by 10 is only a starting size; the
    // swatch is 32 by 24.
    HWND bitmap = Add(window, "Static", "", SS_BITMAP, ID_BITMAP, 390, 110, 10, 10);
    SendMessageA(bitmap, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(MakeSwatch()));
    Add(window, "Static", "&Disabled label", SS_LEFT | WS_DISABLED, 0, 260, 160, 110, 16);
    Add(window, "Button", "Disabled box", BS_AUTOCHECKBOX | WS_DISABLED, ID_DISABLED_CHECK, 260, 180, 110, 18);
    Add(window, "Button", "Disabled", BS_PUSHBUTTON | WS_DISABLED, ID_DISABLED_PUSH, 380, 176, 75, 23);
    // Both image buttons, enabled and disabled, show this one bitmap. BM_SETIMAGE does not hand
    // over ownership, so it must not be deleted while either button is in use.
    const HBITMAP play = MakePlayGlyph();
    for (const bool enabled : {true, false}) {
        HWND image = Add(window, "Button", "", BS_PUSHBUTTON | BS_BITMAP | (enabled ? 0 : WS_DISABLED), 0,
                         enabled ? 462 : 488, 176, 22, 22);
        SendMessageA(image, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(play));
    }
    HWND vertical = Add(window, "ScrollBar", "", SBS_VERT | WS_TABSTOP, ID_VBAR, 495, 210, 17, 80);
    HWND horizontal = Add(window, "ScrollBar", "", SBS_HORZ | WS_TABSTOP, ID_HBAR, 10, 210, 230, 17);
    // The fields after the mask are minimum, maximum, page, position and track position. With a
    // page of 20 in 0 to 99 the highest position the thumb can reach is 99 - 20 + 1 = 80, and it
    // starts at 30.
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 99, 20, 30, 0};
    SetScrollInfo(vertical, SB_CTL, &info, TRUE);
    SetScrollInfo(horizontal, SB_CTL, &info, TRUE);
    // A list-like child with scroll bars in its frame, one of them disabled.
    WNDCLASSA list{};
    list.lpfnWndProc = DefWindowProcA;
    list.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    list.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    list.lpszClassName = "VantorGalleryList";
    RegisterClassA(&list);
    HWND framed = CreateWindowExA(WS_EX_CLIENTEDGE, list.lpszClassName, "", WS_CHILD | WS_VISIBLE, 10, 240, 230, 80,
                                  window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_LINK)), nullptr, nullptr);
    SCROLLINFO lines{sizeof(lines), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 49, 10, 12, 0};
    SetScrollInfo(framed, SB_VERT, &lines, TRUE);
    SetScrollInfo(framed, SB_HORZ, &lines, TRUE);
    EnableScrollBar(framed, SB_HORZ, ESB_DISABLE_BOTH);
    return window;
}

// Saves the window, frame included, as FOLDER/NAME.png and prints the path. Running until idle
// first lets pending paints finish, so the picture shows the state the previous step led to.
bool Shot(const std::string& folder, const char* name, HWND window)
{
    platform::ui::RunUntilIdle();
    RECT area{};
    GetWindowRect(window, &area);
    const std::string path = folder + "/" + name + ".png";
    if (!platform::display::SaveScreenshot(path, area)) {
        std::fprintf(stderr, "vantor-control-gallery: cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

int RunScript(const std::string& folder)
{
    // The error code overload keeps a failure from throwing. A folder that could not be made shows
    // up when Shot fails to write into it.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Switched before the window exists, so that everything the gallery does runs on virtual time
    // from 0.
    platform::clock::UseVirtual(0);
    HWND window = CreateGallery();
    bool ok = Shot(folder, "1-start", window);
    // The keyboard shows the cues: Tab-like focus on a check box, Alt for mnemonics.
    SetFocus(GetDlgItem(window, ID_CHECK));
    // Clearing the two hide flags makes focus rectangles and mnemonic underlines visible; the
    // window passes the change on to its children.
    SendMessageA(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    // Shot stands before `&& ok`, so one failed picture does not stop later ones from being taken,
    // while the failure still reaches the exit code.
    ok = Shot(folder, "2-keyboard-cues", window) && ok;
    // Held down: the Cancel button, then the scroll bar's page area (its
    // loop waits for the release, so the picture is taken from inside it).
    const POINT cancel = platform::ui::CenterOf(GetDlgItem(window, ID_CANCEL));
    platform::ui::Press(cancel);
    ok = Shot(folder, "3-cancel-held", window) && ok;
    // Releasing over the button completes a click, but GalleryProc does nothing with the command,
    // so the window stays open for the next steps.
    platform::ui::Release(cancel);
    RECT bar{};
    GetWindowRect(GetDlgItem(window, ID_HBAR), &bar);
    // Thirty pixels from the right end lies inside the end arrow and beyond the thumb, which
    // stands at 30 of 80, so the press pages to the right. Eight down is about the middle of the
    // 17-pixel bar.
    const POINT page{bar.right - 30, bar.top + 8};
    // Queued before the press, because Press returns only once the bar's loop has seen the release
    // that this callback makes.
    platform::ui::WhenIdle([&] {
        ok = Shot(folder, "3b-page-held", window) && ok;
        platform::ui::Release(page);
    });
    platform::ui::Press(page);
    platform::ui::ClickControl(window, ID_RADIO2);
    platform::ui::ClickControl(window, ID_PUSHLIKE);
    SetFocus(GetDlgItem(window, ID_OK));
    ok = Shot(folder, "4-after-clicks", window) && ok;
    DestroyWindow(window);
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Held in main so that the presenter outlives the windows in both the script and the
    // interactive mode.
    std::unique_ptr<platform::display::CPresenter> presenter = platform::display::StartPresenter();
    if (argc == 3 && std::strcmp(argv[1], "--script") == 0)
        return RunScript(argv[2]);
    CreateGallery();
    MSG msg{};
    // GetMessage gives 0 for WM_QUIT, posted when the gallery is destroyed, and -1 on an error;
    // the comparison ends the loop for both.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
