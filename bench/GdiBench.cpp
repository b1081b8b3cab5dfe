// Figures for the raster layer: BitBlt SRCCOPY of a 1024 x 768 32-bit
// bitmap next to memcpy of the same bytes, SRCAND, a triangle GradientFill
// of the same area and DrawTextA of a 20-character caption.
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One frame is 1024 x 768 x 4 = 3,145,728 bytes, the amount the copy and blit benchmarks report
// per iteration, so their bytes per second can be compared directly.
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;

// A memory device context with its own 32-bit bitmap selected. It owns both handles and deletes
// them in the destructor, so pass it by reference and do not copy it.
struct CSurface {
    CSurface()
    {
        hdc = CreateCompatibleDC(nullptr);
        hBitmap = CreateBitmap(WIDTH, HEIGHT, 1, 32, nullptr);
        hOld = SelectObject(hdc, hBitmap);
        // CreateBitmap without initial bits leaves the pixels undefined, so each surface is
        // painted white before use.
        PatBlt(hdc, 0, 0, WIDTH, HEIGHT, WHITENESS);
    }
    ~CSurface()
    {
        // A bitmap cannot be deleted properly while it is selected into a device context, so the
        // previous object goes back in first.
        SelectObject(hdc, hOld);
        DeleteObject(hBitmap);
        DeleteDC(hdc);
    }
    HDC hdc;
    HBITMAP hBitmap;
    HGDIOBJ hOld;
};

// The blending module beside the platform libraries of this build.
HMODULE LoadBlendingModule()
{
    char szExe[4096] = {};
    // readlink does not terminate its result, so the length n is what bounds the string. If it
    // fails, "." is used, and the module path is then relative to the current directory.
    const ssize_t n = readlink("/proc/self/exe", szExe, sizeof(szExe) - 1);
    std::string strDir = n > 0 ? std::string(szExe, static_cast<size_t>(n)) : std::string(".");
    strDir = strDir.substr(0, strDir.rfind('/'));
    return LoadLibraryA((strDir + "/../lib/system32/msimg32.dll").c_str());
}

void BM_MemcpyFrame(benchmark::State& state)
{
    // Constructing both vectors writes every element, so first-touch page faults fall outside the
    // timed loop.
    std::vector<DWORD> source(size_t(WIDTH) * HEIGHT, 0x00123456);
    std::vector<DWORD> dest(size_t(WIDTH) * HEIGHT);
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), dest.size() * sizeof(DWORD));
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT * 4);
}
BENCHMARK(BM_MemcpyFrame);

// Shared body of the three blit benchmarks, which differ only in the raster operation. The
// surfaces are created once, before timing starts.
void BlitBench(benchmark::State& state, DWORD rop)
{
    CSurface source;
    CSurface dest;
    for (auto _ : state) {
        BitBlt(dest.hdc, 0, 0, WIDTH, HEIGHT, source.hdc, 0, 0, rop);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT * 4);
}
void BM_BitBltSrcCopy(benchmark::State& state) { BlitBench(state, SRCCOPY); }
void BM_BitBltSrcAnd(benchmark::State& state) { BlitBench(state, SRCAND); }
void BM_BitBltGeneralRop(benchmark::State& state) { BlitBench(state, 0x00B8074A); } // PSDPxax, no fast path
BENCHMARK(BM_BitBltSrcCopy);
BENCHMARK(BM_BitBltSrcAnd);
BENCHMARK(BM_BitBltGeneralRop);

void BM_GradientFillTriangles(benchmark::State& state)
{
    HMODULE hModule = LoadBlendingModule();
    auto pGradientFill = reinterpret_cast<PFN_GRADIENTFILL>(reinterpret_cast<void*>(GetProcAddress(hModule, "GradientFill")));
    if (!pGradientFill) {
        state.SkipWithError("msimg32.dll not found");
        return;
    }
    CSurface dest;
    // The corners are red, green, blue and yellow, clockwise from the top left. Colour channels
    // are 16 bits wide, so 0xFF00 is 255 in the high byte.
    TRIVERTEX vertices[4] = {{0, 0, 0xFF00, 0, 0, 0}, {WIDTH, 0, 0, 0xFF00, 0, 0},
                             {WIDTH, HEIGHT, 0, 0, 0xFF00, 0}, {0, HEIGHT, 0xFF00, 0xFF00, 0, 0}};
    // The two triangles share the diagonal from vertex 0 to vertex 2 and together cover the whole
    // surface.
    GRADIENT_TRIANGLE triangles[2] = {{0, 1, 2}, {0, 2, 3}};
    for (auto _ : state) {
        pGradientFill(dest.hdc, vertices, 4, triangles, 2, GRADIENT_FILL_TRIANGLE);
        benchmark::ClobberMemory();
    }
    // Items are pixels here, 786,432 per iteration.
    state.SetItemsProcessed(int64_t(state.iterations()) * WIDTH * HEIGHT);
    FreeLibrary(hModule);
}
BENCHMARK(BM_GradientFillTriangles);

void BM_DrawTextCaption(benchmark::State& state)
{
    CSurface dest;
    HFONT hFont = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    HGDIOBJ hOld = SelectObject(dest.hdc, hFont);
    // With a transparent background only the glyphs are drawn, and each pass draws over the last
    // one.
    SetBkMode(dest.hdc, TRANSPARENT);
    const char* pszCaption = "Master Output Volume"; // 20 characters
    for (auto _ : state) {
        RECT rc{10, 10, 300, 40};
        benchmark::DoNotOptimize(DrawTextA(dest.hdc, pszCaption, -1, &rc, DT_SINGLELINE | DT_CENTER | DT_VCENTER));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The font must leave the device context before it is deleted. This hOld is the previous font;
    // the bitmap that dest replaced is kept in its own member.
    SelectObject(dest.hdc, hOld);
    DeleteObject(hFont);
}
BENCHMARK(BM_DrawTextCaption);

} // namespace

BENCHMARK_MAIN();
