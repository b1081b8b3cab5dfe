// gdi-demo [output.png [zoom]]: a sheet of what the GDI layer draws, for a
// person to look at, optionally enlarged pixel for pixel (zoom 2..8) to
// inspect edges. Each panel is labelled with what it shows.
#include <platform/gdi_files.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <unistd.h>

namespace {

// Six panels of 160 make the width of 960, and two rows of PANEL + 20 make the height of 360. The
// extra 20 pixels leave room for the label.
constexpr int SHEET_WIDTH = 960;
constexpr int SHEET_HEIGHT = 360;
constexpr int PANEL = 160;

// A pointer stays null when the module or its export cannot be found, so the panels that use one
// must test it before calling.
struct tagBLENDING {
    PFN_GRADIENTFILL pGradientFill = nullptr;
    PFN_ALPHABLEND pAlphaBlend = nullptr;
    PFN_TRANSPARENTBLT pTransparentBlt = nullptr;
};

// Looks up an export and gives it the type the caller names. The step through void* converts
// between unrelated function types, and a missing export comes out as null.
template <typename T>
T Bind(HMODULE hModule, const char* pszName)
{
    return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// The blending module from the system folder, or beside this build's libraries.
tagBLENDING LoadBlending()
{
    // The bare name is tried first, and the path built from the program's own location is used
    // only when that fails.
    HMODULE hModule = LoadLibraryA("msimg32.dll");
    if (!hModule) {
        char szExe[4096] = {};
        // readlink returns a count and writes no terminator, so the string is built from n. A
        // failure gives an empty string.
        const ssize_t n = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
        std::string strDir(szExe, n > 0 ? static_cast<size_t>(n) : 0);
        // A program at /x/bin/gdi-demo yields /x/bin, and the library is then looked for in
        // /x/bin/../lib/system32.
        strDir = strDir.substr(0, strDir.rfind('/'));
        hModule = LoadLibraryA((strDir + "/../lib/system32/msimg32.dll").c_str());
    }
    tagBLENDING blending;
    if (hModule) {
        blending.pGradientFill = Bind<PFN_GRADIENTFILL>(hModule, "GradientFill");
        blending.pAlphaBlend = Bind<PFN_ALPHABLEND>(hModule, "AlphaBlend");
        blending.pTransparentBlt = Bind<PFN_TRANSPARENTBLT>(hModule, "TransparentBlt");
    }
    // The module stays loaded because the returned pointers lead into it.
    return blending;
}

// A negative height asks for a character height in pixels: at 96 dpi, 8 pt is 8 * 96 / 72, rounded
// to 11. The caller owns the font and must deselect it before deleting it.
HFONT Font(int nHeight, int nWeight = FW_NORMAL, BOOL bItalic = FALSE, BOOL bUnderline = FALSE,
           const char* pszFace = "MS Shell Dlg")
{
    return CreateFontA(nHeight, 0, 0, 0, nWeight, bItalic, bUnderline, 0, ANSI_CHARSET, 0, 0, 0, 0, pszFace);
}

// Writes a panel's title. The text colour and the transparent mode stay set on the DC afterwards,
// so a panel that needs others sets them after this call.
void Label(HDC hdc, int x, int y, const char* pszText)
{
    HFONT hFont = Font(-11, FW_BOLD);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(40, 40, 90));
    TextOutA(hdc, x + 4, y + 2, pszText, static_cast<int>(strlen(pszText)));
    // The old font goes back first, since a GDI object must not be deleted while a DC has it
    // selected. The panels below follow the same order.
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

// TRIVERTEX channels are 16 bits wide, so each 8-bit value moves to the high byte: 200 becomes
// 51200. Alpha is left at 0.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF cr)
{
    return TRIVERTEX{x, y, static_cast<COLOR16>(GetRValue(cr) << 8), static_cast<COLOR16>(GetGValue(cr) << 8),
                     static_cast<COLOR16>(GetBValue(cr) << 8), 0};
}

void DrawShapes(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Pens and shapes");
    HBRUSH hBrush = CreateSolidBrush(RGB(120, 180, 240));
    HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
    const int anWidths[3] = {1, 3, 6};
    // Each pass is one pen width in a column 48 pixels further right. The shapes are 40 wide, so
    // the last one ends at x + 146, inside the panel.
    for (int i = 0; i < 3; ++i) {
        HPEN hPen = CreatePen(PS_SOLID, anWidths[i], RGB(160, 20, 20));
        HGDIOBJ hOldPen = SelectObject(hdc, hPen);
        // Outline and fill come from the pen and brush selected in the DC, not from arguments.
        Rectangle(hdc, x + 10 + i * 48, y + 24, x + 50 + i * 48, y + 56);
        Ellipse(hdc, x + 10 + i * 48, y + 64, x + 50 + i * 48, y + 104);
        MoveToEx(hdc, x + 10 + i * 48, y + 150, nullptr);
        LineTo(hdc, x + 50 + i * 48, y + 112);
        SelectObject(hdc, hOldPen);
        DeleteObject(hPen);
    }
    SelectObject(hdc, hOldBrush);
    DeleteObject(hBrush);
}

void DrawLinesAndArcs(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Dashes, arcs, polygons");
    // These styles show dashes only at a pen width of 1, which is why the width does not vary
    // here.
    const int anStyles[4] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    // In opaque mode the gaps between dashes would be painted in the background colour.
    SetBkMode(hdc, TRANSPARENT);
    for (int i = 0; i < 4; ++i) {
        HPEN hPen = CreatePen(anStyles[i], 1, RGB(0, 0, 0));
        HGDIOBJ hOld = SelectObject(hdc, hPen);
        MoveToEx(hdc, x + 10, y + 26 + i * 8, nullptr);
        LineTo(hdc, x + 150, y + 26 + i * 8);
        SelectObject(hdc, hOld);
        DeleteObject(hPen);
    }
    HPEN hArc = CreatePen(PS_SOLID, 4, RGB(0, 120, 180));
    HGDIOBJ hOldPen = SelectObject(hdc, hArc);
    // The last two points only give directions from the centre (x + 40, y + 94): from three
    // o'clock counterclockwise to twelve, which is the upper right quarter.
    Arc(hdc, x + 10, y + 64, x + 70, y + 124, x + 70, y + 94, x + 40, y + 64);
    SelectObject(hdc, hOldPen);
    DeleteObject(hArc);
    HPEN hThin = CreatePen(PS_SOLID, 1, RGB(0, 120, 180));
    hOldPen = SelectObject(hdc, hThin);
    // Equal start and end points make Arc draw the full ellipse.
    Arc(hdc, x + 20, y + 74, x + 60, y + 114, x + 20, y + 74, x + 20, y + 74);
    HBRUSH hBrush = CreateHatchBrush(HS_DIAGCROSS, RGB(200, 100, 0));
    HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
    // The corners are listed so that the edges cross in a star. WINDING fills the middle as well,
    // where ALTERNATE would leave it empty, and the default mode is put back afterwards.
    const POINT aStar[5] = {{x + 115, y + 64}, {x + 140, y + 140}, {x + 80, y + 92}, {x + 150, y + 92}, {x + 90, y + 140}};
    SetPolyFillMode(hdc, WINDING);
    Polygon(hdc, aStar, 5);
    SetPolyFillMode(hdc, ALTERNATE);
    SelectObject(hdc, hOldBrush);
    SelectObject(hdc, hOldPen);
    DeleteObject(hBrush);
    DeleteObject(hThin);
}

// Shows eight raster operations on the same input. The source has a vertical red bar on white and
// the target a horizontal green bar on white, so each cell contains all four pairings of source
// and target colour.
void DrawRasterOps(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Raster operations");
    HDC hSource = CreateCompatibleDC(hdc);
    // The bitmap is made compatible with hdc because a new memory DC holds a monochrome bitmap,
    // and one made to match it would lose the colours.
    HBITMAP hBitmap = CreateCompatibleBitmap(hdc, 32, 32);
    HGDIOBJ hOld = SelectObject(hSource, hBitmap);
    const RECT rcAll{0, 0, 32, 32};
    FillRect(hSource, &rcAll, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    HBRUSH hRed = CreateSolidBrush(RGB(220, 40, 40));
    const RECT rcBar{8, 0, 24, 32};
    FillRect(hSource, &rcBar, hRed);
    DeleteObject(hRed);
    const DWORD aRops[8] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, NOTSRCCOPY, MERGECOPY, PATINVERT, DSTINVERT};
    // MERGECOPY and PATINVERT combine with the brush selected in the target DC, so a pattern has
    // to be in place before the loop.
    HBRUSH hPattern = CreateHatchBrush(HS_CROSS, RGB(0, 0, 160));
    HGDIOBJ hOldBrush = SelectObject(hdc, hPattern);
    for (int i = 0; i < 8; ++i) {
        // Four cells to a row: i = 5 is column 1 of row 1, at x + 45 and y + 88.
        const int nLeft = x + 8 + (i % 4) * 37;
        const int nTop = y + 28 + (i / 4) * 60;
        // The green bar is painted again for each cell, since the operation that follows reads the
        // target.
        HBRUSH hBack = CreateSolidBrush(RGB(60, 160, 60));
        const RECT rcBack{nLeft, nTop + 8, nLeft + 32, nTop + 24};
        FillRect(hdc, &rcBack, hBack);
        DeleteObject(hBack);
        BitBlt(hdc, nLeft, nTop, 32, 32, hSource, 0, 0, aRops[i]);
    }
    SelectObject(hdc, hOldBrush);
    DeleteObject(hPattern);
    SelectObject(hSource, hOld);
    DeleteObject(hBitmap);
    DeleteDC(hSource);
}

void DrawGradients(HDC hdc, int x, int y, const tagBLENDING& blending)
{
    Label(hdc, x, y, "GradientFill");
    // The label is already drawn, so without the export the panel shows its title alone.
    if (!blending.pGradientFill)
        return;
    TRIVERTEX rectH[2] = {Vertex(x + 10, y + 24, RGB(0, 0, 0)), Vertex(x + 150, y + 48, RGB(255, 200, 0))};
    TRIVERTEX rectV[2] = {Vertex(x + 10, y + 54, RGB(0, 60, 90)), Vertex(x + 70, y + 150, RGB(130, 255, 255))};
    // The mesh holds indices into the vertex array, upper left then lower right, so one mesh
    // serves both rectangles.
    GRADIENT_RECT mesh{0, 1};
    blending.pGradientFill(hdc, rectH, 2, &mesh, 1, GRADIENT_FILL_RECT_H);
    blending.pGradientFill(hdc, rectV, 2, &mesh, 1, GRADIENT_FILL_RECT_V);
    // Each corner has one pure primary colour, and the fill interpolates between the three across
    // the triangle.
    TRIVERTEX tri[3] = {Vertex(x + 115, y + 54, RGB(255, 0, 0)), Vertex(x + 150, y + 150, RGB(0, 255, 0)),
                        Vertex(x + 78, y + 150, RGB(0, 0, 255))};
    GRADIENT_TRIANGLE triangle{0, 1, 2};
    blending.pGradientFill(hdc, tri, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE);
}

void DrawBlends(HDC hdc, int x, int y, const tagBLENDING& blending)
{
    Label(hdc, x, y, "AlphaBlend, TransparentBlt");
    if (!blending.pAlphaBlend || !blending.pTransparentBlt)
        return;
    // A checkerboard backdrop shows what shines through.
    HBRUSH hLight = CreateSolidBrush(RGB(230, 230, 230));
    HBRUSH hDark = CreateSolidBrush(RGB(150, 150, 150));
    // Squares of 10 pixels cover 140 by 60, and the parity of i + j alternates the two greys.
    for (int i = 0; i < 14; ++i)
        for (int j = 0; j < 6; ++j) {
            const RECT rc{x + 10 + i * 10, y + 24 + j * 10, x + 20 + i * 10, y + 34 + j * 10};
            FillRect(hdc, &rc, ((i + j) & 1) ? hDark : hLight);
        }
    DeleteObject(hLight);
    DeleteObject(hDark);
    BITMAPINFO info{};
    // The negative height makes the rows run from the top down. At 32 bits a pixel rows need no
    // padding, so pixel (px, py) is at py * 40 + px.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 40, -40, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    HBITMAP hDib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
    auto* pPixels = static_cast<DWORD*>(pBits);
    for (int py = 0; py < 40; ++py)
        for (int px = 0; px < 40; ++px) {
            // Alpha rises from 0 at the left to 255 at px = 39. AC_SRC_ALPHA expects colours
            // already multiplied by alpha: px = 20 gives alpha 130, red 101 and green 20.
            const DWORD alpha = static_cast<DWORD>(px * 255 / 39);
            pPixels[py * 40 + px] = (alpha << 24) | ((200 * alpha / 255) << 16) | ((40 * alpha / 255) << 8);
        }
    HDC hSource = CreateCompatibleDC(hdc);
    HGDIOBJ hOld = SelectObject(hSource, hDib);
    // A constant alpha of 255 leaves the pixels' own alpha in sole control.
    const BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    blending.pAlphaBlend(hdc, x + 10, y + 30, 60, 40, hSource, 0, 0, 40, 40, perPixel);
    // With no AC_SRC_ALPHA the pixels' alpha is ignored and the whole image is mixed in at 96/255,
    // about 38 percent. Its dark left side therefore dims the backdrop instead of vanishing.
    const BLENDFUNCTION constant{AC_SRC_OVER, 0, 96, 0};
    blending.pAlphaBlend(hdc, x + 80, y + 30, 60, 40, hSource, 0, 0, 40, 40, constant);
    // A key-coloured image: magenta is left out.
    const RECT rcAll{0, 0, 40, 40};
    HBRUSH hKey = CreateSolidBrush(RGB(255, 0, 255));
    // The same bitmap is reused, which overwrites the gradient, so both blends must come before
    // this.
    FillRect(hSource, &rcAll, hKey);
    DeleteObject(hKey);
    HBRUSH hFace = CreateSolidBrush(RGB(0, 120, 180));
    SelectObject(hSource, hFace);
    SelectObject(hSource, GetStockObject(BLACK_PEN));
    Ellipse(hSource, 4, 4, 36, 36);
    // A stock brush takes the place of hFace so that hFace can be deleted. Stock objects need no
    // deletion.
    SelectObject(hSource, GetStockObject(WHITE_BRUSH));
    DeleteObject(hFace);
    // Drawn once at its own size and once stretched from 40 by 40 to 90 by 50.
    blending.pTransparentBlt(hdc, x + 10, y + 100, 40, 40, hSource, 0, 0, 40, 40, RGB(255, 0, 255));
    blending.pTransparentBlt(hdc, x + 60, y + 96, 90, 50, hSource, 0, 0, 40, 40, RGB(255, 0, 255));
    SelectObject(hSource, hOld);
    DeleteDC(hSource);
    DeleteObject(hDib);
}

void DrawClipping(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Regions and clipping");
    HRGN hA = CreateRectRgn(x + 20, y + 30, x + 100, y + 110);
    HRGN hB = CreateRectRgn(x + 60, y + 70, x + 140, y + 150);
    // CombineRgn needs an existing region to write into, so an empty one is made first.
    HRGN hXor = CreateRectRgn(0, 0, 0, 0);
    // The squares overlap from (x + 60, y + 70) to (x + 100, y + 110), and XOR leaves that part
    // out.
    CombineRgn(hXor, hA, hB, RGN_XOR);
    // The saved state covers the clip region, background colour and background mode, which
    // RestoreDC(-1) brings back together.
    SaveDC(hdc);
    SelectClipRgn(hdc, hXor);
    ExcludeClipRect(hdc, x + 30, y + 40, x + 50, y + 60);
    HBRUSH hBrush = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 100, 0));
    const RECT rc{x, y + 20, x + PANEL, y + PANEL};
    SetBkColor(hdc, RGB(200, 240, 200));
    // Opaque mode fills the gaps between hatch lines with the background colour. The rectangle
    // spans the panel below its title, so what shows is the shape of the clip.
    SetBkMode(hdc, OPAQUE);
    FillRect(hdc, &rc, hBrush);
    RestoreDC(hdc, -1);
    DeleteObject(hBrush);
    HBRUSH hFrame = CreateSolidBrush(RGB(0, 0, 0));
    // Drawn after the clip is gone, so the outlines also run through the overlap.
    for (const RECT& rcFrame : {RECT{x + 20, y + 30, x + 100, y + 110}, RECT{x + 60, y + 70, x + 140, y + 150}})
        FrameRect(hdc, &rcFrame, hFrame);
    DeleteObject(hFrame);
    for (HRGN h : {hA, hB, hXor})
        DeleteObject(h);
}

void DrawTextAlignments(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "DrawTextA alignment");
    HFONT hFont = Font(-11);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    HBRUSH hFrame = CreateSolidBrush(RGB(180, 180, 220));
    // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
    const UINT aFormats[6] = {DT_SINGLELINE | DT_LEFT | DT_TOP, DT_SINGLELINE | DT_CENTER | DT_TOP,
                              DT_SINGLELINE | DT_RIGHT | DT_TOP, DT_SINGLELINE | DT_LEFT | DT_VCENTER,
                              DT_SINGLELINE | DT_CENTER | DT_VCENTER, DT_SINGLELINE | DT_RIGHT | DT_BOTTOM};
    const char* apszText[6] = {"Left top", "Centre", "Right", "V-centre", "Both", "Bottom right"};
    for (int i = 0; i < 6; ++i) {
        // Two columns of three boxes, each 70 by 40: i = 3 starts at x + 82 and y + 66.
        RECT rc{x + 8 + (i % 2) * 74, y + 22 + (i / 2) * 44, x + 78 + (i % 2) * 74, y + 62 + (i / 2) * 44};
        FrameRect(hdc, &rc, hFrame);
        DrawTextA(hdc, apszText[i], -1, &rc, aFormats[i]);
    }
    DeleteObject(hFrame);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

void DrawTextModes(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Text modes and fonts");
    // Each entry owns a font created with the array, and the loop deletes it after drawing its
    // line.
    struct {
        HFONT hFont;
        const char* pszText;
    } const lines[] = {
        {Font(-11), "Dialog font 8 pt"},
        {Font(-11, FW_BOLD), "Bold Line In"},
        {Font(-11, FW_NORMAL, TRUE), "Italic Mic/Phono"},
        {Font(-11, FW_NORMAL, FALSE, TRUE), "Underlined link"},
        {Font(-16), "Larger 12 pt"},
        {Font(-11, FW_NORMAL, FALSE, FALSE, "Courier"), "Courier: 44.1 kHz"},
    };
    int nTop = y + 22;
    for (const auto& line : lines) {
        HGDIOBJ hOld = SelectObject(hdc, line.hFont);
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(20, 20, 20));
        TextOutA(hdc, x + 8, nTop, line.pszText, static_cast<int>(strlen(line.pszText)));
        TEXTMETRICA metrics;
        // Read while the line's font is still selected, so each step down fits the font just used.
        GetTextMetricsA(hdc, &metrics);
        nTop += metrics.tmHeight + 2;
        SelectObject(hdc, hOld);
        DeleteObject(line.hFont);
    }
    HFONT hFont = Font(-11);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    // The text's background is painted too. The DC is left opaque, which the next panel's Label
    // call undoes.
    SetBkMode(hdc, OPAQUE);
    SetBkColor(hdc, RGB(55, 68, 89));
    SetTextColor(hdc, RGB(250, 182, 107));
    TextOutA(hdc, x + 8, nTop + 4, "Opaque: -12.5 dB", 16);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

void DrawTextWrapping(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Word break, prefix, tabs");
    HFONT hFont = Font(-11);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(0, 0, 0));
    HBRUSH hFrame = CreateSolidBrush(RGB(180, 180, 220));
    RECT rc{x + 8, y + 22, x + 152, y + 90};
    FrameRect(hdc, &rc, hFrame);
    DrawTextA(hdc, "The surround section mixes six outputs with faders, mutes and links.", -1, &rc,
              DT_WORDBREAK | DT_CENTER);
    RECT rcPrefix{x + 8, y + 96, x + 152, y + 114};
    // A single & underlines the letter after it, and && prints one ampersand.
    DrawTextA(hdc, "&Load / &Save && recall", -1, &rcPrefix, DT_SINGLELINE);
    RECT rcTabs{x + 8, y + 116, x + 152, y + 150};
    // Without DT_SINGLELINE the newline starts a second line, and DT_EXPANDTABS moves the values
    // to a tab stop.
    DrawTextA(hdc, "Rate\t48000\nLatency\t256", -1, &rcTabs, DT_EXPANDTABS);
    DeleteObject(hFrame);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

// Draws the same bytes twice, so that any difference between the two lines comes from the active
// code page alone.
void DrawCodePages(HDC hdc, int x, int y)
{
    Label(hdc, x, y, "Code pages 1252 / 1250");
    HFONT hFont = Font(-13);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    const char* pszText = "\xAF\xF3\xB3\xE6 \xE9\xE8\xA5\xB9"; // 1250: Polish and Czech letters
    TextOutA(hdc, x + 8, y + 28, pszText, static_cast<int>(strlen(pszText)));
    platform::SetActiveCodePage(1250);
    TextOutA(hdc, x + 8, y + 50, pszText, static_cast<int>(strlen(pszText)));
    // The code page is not part of the DC state, so it is put back by hand before anything else is
    // drawn.
    platform::SetActiveCodePage(1252);
    SelectObject(hdc, hOld);
    DeleteObject(hFont);
}

} // namespace

// Draws the sheet in memory, enlarges it on request and saves it. Returns 0 on success, 1 when the
// file cannot be written and 2 for a bad zoom.
int main(int argc, char** argv)
{
    const char* pszOutput = argc > 1 ? argv[1] : "gdi-demo.png";
    // atoi gives 0 for text that is not a number, which the range check then refuses.
    const int nZoom = argc > 2 ? std::atoi(argv[2]) : 1;
    if (nZoom < 1 || nZoom > 8) {
        std::fprintf(stderr, "gdi-demo: zoom must be 1 to 8\n");
        return 2;
    }
    const tagBLENDING blending = LoadBlending();
    HDC hdc = CreateCompatibleDC(nullptr);
    HBITMAP hSheet = CreateBitmap(SHEET_WIDTH, SHEET_HEIGHT, 1, 32, nullptr);
    HGDIOBJ hOld = SelectObject(hdc, hSheet);
    // The raster operations panel counts on this white ground as part of its target.
    PatBlt(hdc, 0, 0, SHEET_WIDTH, SHEET_HEIGHT, WHITENESS);
    HBRUSH hGrid = CreateSolidBrush(RGB(210, 210, 210));
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j) {
            const RECT rc{i * PANEL, j * (PANEL + 20), (i + 1) * PANEL, (j + 1) * (PANEL + 20)};
            FrameRect(hdc, &rc, hGrid);
        }
    DeleteObject(hGrid);
    DrawShapes(hdc, 0, 0);
    DrawLinesAndArcs(hdc, PANEL, 0);
    DrawRasterOps(hdc, 2 * PANEL, 0);
    DrawGradients(hdc, 3 * PANEL, 0, blending);
    DrawBlends(hdc, 4 * PANEL, 0, blending);
    DrawClipping(hdc, 5 * PANEL, 0);
    DrawTextAlignments(hdc, 0, PANEL + 20);
    DrawTextModes(hdc, PANEL, PANEL + 20);
    DrawTextWrapping(hdc, 2 * PANEL, PANEL + 20);
    DrawCodePages(hdc, 3 * PANEL, PANEL + 20);
    HBITMAP hOutput = hSheet;
    if (nZoom > 1) {
        HDC hZoomed = CreateCompatibleDC(nullptr);
        hOutput = CreateBitmap(SHEET_WIDTH * nZoom, SHEET_HEIGHT * nZoom, 1, 32, nullptr);
        HGDIOBJ hOldZoomed = SelectObject(hZoomed, hOutput);
        // The factor is whole, so each sheet pixel becomes a block of nZoom by nZoom. At 8 the
        // image is 7680 by 2880.
        StretchBlt(hZoomed, 0, 0, SHEET_WIDTH * nZoom, SHEET_HEIGHT * nZoom, hdc, 0, 0, SHEET_WIDTH, SHEET_HEIGHT, SRCCOPY);
        SelectObject(hZoomed, hOldZoomed);
        DeleteDC(hZoomed);
    }
    // Both bitmaps are out of their DCs before the save.
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    const BOOL bSaved = platform::gdi::SavePngFile(hOutput, pszOutput);
    // Without a zoom hOutput is hSheet itself, and deleting both would free one handle twice.
    if (hOutput != hSheet)
        DeleteObject(hOutput);
    DeleteObject(hSheet);
    if (!bSaved) {
        std::fprintf(stderr, "gdi-demo: cannot write %s\n", pszOutput);
        return 1;
    }
    std::printf("gdi-demo: wrote %s\n", pszOutput);
    return 0;
}
