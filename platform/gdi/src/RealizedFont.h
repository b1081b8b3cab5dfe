// A logical font made real: a FreeType face at a pixel size, the text
// metrics the platform reports for it, and its glyphs as grey coverage.
#pragma once

#include <wingdi.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

typedef struct FT_FaceRec_* FT_Face;

namespace platform::gdi {

struct tagGLYPH {
    int nLeft = 0;  // from the pen position to the first column
    int nTop = 0;   // from the baseline up to the first row
    int nWidth = 0;
    int nHeight = 0;
    int nAdvance = 0;
    std::vector<BYTE> vecCoverage; // nWidth x nHeight, 0..255
};

class CRealizedFont {
public:
    explicit CRealizedFont(const LOGFONTA& logFont);
    // The realised font of a logical font, shared by every font object that
    // asks for the same thing (realising one draws a few dozen glyphs).
    static std::shared_ptr<CRealizedFont> For(const LOGFONTA& logFont);

    const TEXTMETRICA& Metrics() const { return m_metrics; }
    const LOGFONTA& Logical() const { return m_logFont; }
    // The glyph of a Unicode character; a missing face gives empty glyphs
    // of the average width, so text still measures.
    const tagGLYPH& Glyph(char32_t ch);
    int Advance(char32_t ch) { return Glyph(ch).nAdvance; }
    // Underline and strike-out: rows below the top of the cell and thickness.
    int UnderlineRow() const { return m_nUnderlineRow; }
    int StrikeoutRow() const { return m_nStrikeoutRow; }
    int LineThickness() const { return m_nLineThickness; }
    // The face's own name ("DejaVu Sans" standing in for "MS Shell Dlg").
    const char* FamilyName() const;

private:
    void RenderGlyph(char32_t ch, tagGLYPH& glyph);

    LOGFONTA m_logFont;
    TEXTMETRICA m_metrics{};
    FT_Face m_face = nullptr;
    long m_lCharSize26d6 = 0; // the size glyphs are drawn at, 1/64 pixel
    BOOL m_bSyntheticBold = FALSE;
    BOOL m_bSyntheticItalic = FALSE;
    int m_nUnderlineRow = 0;
    int m_nStrikeoutRow = 0;
    int m_nLineThickness = 1;
    std::mutex m_mutex;
    std::unordered_map<char32_t, tagGLYPH> m_mapGlyphs;
};

} // namespace platform::gdi
