/*
 * Turns a logical font into a FreeType face, a set of text metrics and cached glyph coverage. The
 * constructor opens the face, derives the metrics from the face's proportions and draws the Latin
 * letters to measure their widths; other characters are drawn when Glyph first meets them. For
 * shares one realised font among equal requests. Faces are shared between sizes, so RenderGlyph
 * sets the size on each call and runs under the library lock. Locks are taken in the order font
 * cache or glyph map first, library second.
 */
#include "RealizedFont.h"

#include "FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace platform::gdi {

namespace {
// The em of a font created with height 0.
constexpr double DEFAULT_EM_PIXELS = 12.0;
// The em of DejaVu-like faces when no face can be found.
constexpr double FALLBACK_ASCENT = 0.93;
constexpr double FALLBACK_DESCENT = 0.24;
} // namespace

CRealizedFont::CRealizedFont(const LOGFONTA& logFont) : m_logFont(logFont)
{
    const tagFACE_SUBSTITUTE substitute = CFontLibrary::SubstituteFor(logFont.lfFaceName);
    const LONG lWeight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    CFontLibrary& library = CFontLibrary::Instance();
    // Held to the end of the constructor. The letters below are therefore drawn with RenderGlyph
    // directly: Glyph would try to take this lock again.
    std::lock_guard<std::mutex> lock(library.Lock());
    m_face = library.OpenFace(substitute.strFamily, lWeight, logFont.lfItalic);

    double ascent = FALLBACK_ASCENT;
    double descent = FALLBACK_DESCENT;
    if (m_face && m_face->units_per_EM > 0) {
        ascent = double(m_face->ascender) / m_face->units_per_EM;
        // FreeType gives the descender as a negative number below the baseline; the sign is turned
        // so that ascent plus descent is the cell height per em.
        descent = -double(m_face->descender) / m_face->units_per_EM;
        // Bold and italic are imitated only when the face that was found does not bring the style
        // itself.
        m_bSyntheticBold = lWeight >= FW_SEMIBOLD && !(m_face->style_flags & FT_STYLE_FLAG_BOLD);
        m_bSyntheticItalic = logFont.lfItalic && !(m_face->style_flags & FT_STYLE_FLAG_ITALIC);
    }
    // A negative height is the em, a positive one the whole cell.
    double em = DEFAULT_EM_PIXELS;
    // With the fallback proportions (1.17 together), a height of -16 gives an em of 16 and a cell
    // of 19 rows, while +16 gives an em of about 13.7 in a cell of 16.
    if (logFont.lfHeight < 0)
        em = -double(logFont.lfHeight);
    else if (logFont.lfHeight > 0)
        em = logFont.lfHeight / (ascent + descent);
    em = std::min(em, 2000.0);
    const LONG lHeight = logFont.lfHeight > 0 ? logFont.lfHeight
                                               : static_cast<LONG>(std::max(1L, std::lround(em * (ascent + descent))));
    // Capped at the cell height so that the descent, taken as the remainder, cannot become
    // negative and the two always add up to tmHeight. An em of 16 gives 15 + 4 = 19.
    const LONG lAscent = static_cast<LONG>(std::min<long>(lHeight, std::lround(em * ascent)));
    m_metrics.tmHeight = lHeight;
    m_metrics.tmAscent = lAscent;
    m_metrics.tmDescent = lHeight - lAscent;
    m_metrics.tmInternalLeading = static_cast<LONG>(std::max<long>(0, lHeight - std::lround(em)));
    m_metrics.tmExternalLeading = 0;
    m_metrics.tmWeight = lWeight;
    m_metrics.tmItalic = logFont.lfItalic ? 1 : 0;
    m_metrics.tmUnderlined = logFont.lfUnderline ? 1 : 0;
    m_metrics.tmStruckOut = logFont.lfStrikeOut ? 1 : 0;
    m_metrics.tmFirstChar = 0x20;
    m_metrics.tmLastChar = 0xFF;
    m_metrics.tmDefaultChar = 0x1F;
    m_metrics.tmBreakChar = 0x20;
    m_metrics.tmCharSet = logFont.lfCharSet;
    m_metrics.tmDigitizedAspectX = 96;
    m_metrics.tmDigitizedAspectY = 96;
    const bool bFixed = m_face && FT_IS_FIXED_WIDTH(m_face);
    // The platform's pitch bit is set for variable-pitch fonts.
    m_metrics.tmPitchAndFamily = static_cast<BYTE>((bFixed ? 0 : TMPF_FIXED_PITCH) | TMPF_VECTOR | TMPF_TRUETYPE |
                                                   (logFont.lfPitchAndFamily & 0xF0));
    // In 1/64 pixel: an em of 16 at scale 1 becomes 1024. The substitute's scale changes the drawn
    // glyphs but not the heights reported above.
    m_lCharSize26d6 = std::max(1L, std::lround(em * substitute.glyphScale * 64));

    m_nLineThickness = static_cast<int>(std::max(1L, std::lround(em / 14.0)));
    // One row below the baseline row, but moved up if the line would otherwise leave the cell.
    m_nUnderlineRow = std::min<int>(lAscent + 1, lHeight - m_nLineThickness);
    // About three tenths of the em above the baseline: an ascent of 15 and an em of 16 give row
    // 10.
    m_nStrikeoutRow = static_cast<int>(lAscent - std::max(1L, std::lround(em * 0.3)));

    // Average width as dialog base units measure it: the letters' mean.
    int nLetters = 0;
    int nMax = 0;
    for (char32_t ch = 'A'; ch <= 'z'; ++ch) {
        if (ch > 'Z' && ch < 'a')
            continue;
        tagGLYPH glyph;
        // Needs the character size and the synthetic style flags, so both must be set before this
        // loop.
        RenderGlyph(ch, glyph);
        nLetters += glyph.nAdvance;
        nMax = std::max(nMax, glyph.nAdvance);
        m_mapGlyphs.emplace(ch, std::move(glyph));
    }
    // Rounded mean of the 52 letters: a total of 400 gives 15, then 16 / 2 = 8.
    m_metrics.tmAveCharWidth = (nLetters / 26 + 1) / 2;
    // The letters alone could miss wider glyphs, so the face's own maximum is scaled from font
    // units to pixels as well.
    if (m_face)
        nMax = std::max<int>(nMax, static_cast<int>(std::lround(double(m_face->max_advance_width) * m_lCharSize26d6 /
                                                                64.0 / m_face->units_per_EM)));
    m_metrics.tmMaxCharWidth = nMax;
    m_metrics.tmOverhang = 0;
}

std::shared_ptr<CRealizedFont> CRealizedFont::For(const LOGFONTA& logFont)
{
    // Keyed by the record's bytes, with the face name cleared past its end.
    LOGFONTA key = logFont;
    // Leftover bytes after the name would make equal requests look different. The limit of
    // LF_FACESIZE - 1 also forces a terminator at the end.
    const size_t nFaceLength = strnlen(key.lfFaceName, LF_FACESIZE - 1);
    std::memset(key.lfFaceName + nFaceLength, 0, LF_FACESIZE - nFaceLength);
    const std::string strKey(reinterpret_cast<const char*>(&key), sizeof(key));
    static std::mutex s_mutex;
    // Neither the map nor its entries are ever released, so a realised font stays valid until the
    // process ends.
    static auto* s_pCache = new std::unordered_map<std::string, std::shared_ptr<CRealizedFont>>;
    // Held while a font is built, so two threads asking for the same one do not both realise it.
    std::lock_guard<std::mutex> lock(s_mutex);
    // A new key starts with an empty pointer; should the construction throw, the next request
    // finds it empty and tries again.
    auto& spFont = (*s_pCache)[strKey];
    if (!spFont)
        spFont = std::make_shared<CRealizedFont>(key);
    return spFont;
}

const char* CRealizedFont::FamilyName() const
{
    return m_face && m_face->family_name ? m_face->family_name : "DejaVu Sans";
}

const tagGLYPH& CRealizedFont::Glyph(char32_t ch)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    auto it = m_mapGlyphs.find(ch);
    if (it != m_mapGlyphs.end())
        return it->second;
    tagGLYPH glyph;
    {
        std::lock_guard<std::mutex> lock(CFontLibrary::Instance().Lock());
        RenderGlyph(ch, glyph);
    }
    // The reference stays valid after the lock is released: adding entries to an unordered_map
    // does not move existing ones, and none are removed. A glyph that failed to load is kept too
    // and is not tried again.
    return m_mapGlyphs.emplace(ch, std::move(glyph)).first->second;
}

// Called with the library lock held (the face is shared by all sizes).
void CRealizedFont::RenderGlyph(char32_t ch, tagGLYPH& glyph)
{
    if (!m_face) {
        // Half an em: 1024 / 128 = 8 pixels.
        glyph.nAdvance = static_cast<int>(std::max(1L, m_lCharSize26d6 / 128));
        return;
    }
    // At 72 dpi a point is a pixel, so the size can be passed as it is. Another font may have left
    // a different size in the shared face.
    if (FT_Set_Char_Size(m_face, 0, m_lCharSize26d6, 72, 72) != 0)
        return;
    if (FT_Load_Char(m_face, ch, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) != 0)
        return;
    FT_GlyphSlot slot = m_face->glyph;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (m_bSyntheticItalic) {
            // 0x366A / 0x10000 is about 0.21, so a point 10 pixels above the baseline moves 2.1
            // pixels to the right. The outline must be changed before it is rendered.
            FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000}; // about 12 degrees
            FT_Outline_Transform(&slot->outline, &shear);
        }
        if (m_bSyntheticBold)
            FT_Outline_Embolden(&slot->outline, std::max<FT_Pos>(32, m_lCharSize26d6 / 24));
    }
    // Rounds 1/64 pixels to whole ones: 500 gives 8. Set before rendering, so that a glyph which
    // cannot be rendered still takes up its width.
    glyph.nAdvance = static_cast<int>((slot->advance.x + 32) >> 6) + (m_bSyntheticBold ? 1 : 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0)
        return;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.nLeft = slot->bitmap_left;
    glyph.nTop = slot->bitmap_top;
    glyph.nWidth = static_cast<int>(bitmap.width);
    glyph.nHeight = static_cast<int>(bitmap.rows);
    glyph.vecCoverage.resize(static_cast<size_t>(glyph.nWidth) * static_cast<size_t>(glyph.nHeight));
    for (int y = 0; y < glyph.nHeight; ++y) {
        // Rows in FreeType's bitmap may be padded, so they are found by pitch and stored without
        // gaps.
        const unsigned char* pRow = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
        std::copy_n(pRow, glyph.nWidth, glyph.vecCoverage.data() + static_cast<size_t>(y) * glyph.nWidth);
    }
    // Fonts asked to be drawn without antialiasing get hard edges.
    if (m_logFont.lfQuality == NONANTIALIASED_QUALITY)
        for (BYTE& coverage : glyph.vecCoverage)
            coverage = coverage >= 128 ? 255 : 0;
}

} // namespace platform::gdi
