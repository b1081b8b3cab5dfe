#include "FontLibrary.h"

#include <wingdi.h>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform::gdi {

namespace {

// DejaVu is wider than the platform's dialog faces: drawn at 0.82 of the
// size, an 8-point dialog font gives dialog base units of 6 x 13 at 96 dpi.
constexpr double NARROWING = 0.82;

struct tagNAME_MAP {
    const char* pszName;
    const char* pszFamily;
};

const tagNAME_MAP NAME_MAP[] = {
    {"ms shell dlg", "DejaVu Sans"},     {"ms shell dlg 2", "DejaVu Sans"}, {"ms sans serif", "DejaVu Sans"},
    {"microsoft sans serif", "DejaVu Sans"}, {"tahoma", "DejaVu Sans"},  {"arial", "DejaVu Sans"},
    {"helvetica", "DejaVu Sans"},       {"system", "DejaVu Sans"},         {"verdana", "DejaVu Sans"},
    {"segoe ui", "DejaVu Sans"},        {"", "DejaVu Sans"},               {"courier", "DejaVu Sans Mono"},
    {"courier new", "DejaVu Sans Mono"}, {"terminal", "DejaVu Sans Mono"}, {"fixedsys", "DejaVu Sans Mono"},
    {"lucida console", "DejaVu Sans Mono"}, {"times new roman", "DejaVu Serif"}, {"times", "DejaVu Serif"},
};

std::string Lowered(const char* psz)
{
    std::string str(psz ? psz : "");
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(str.begin(), str.end(), str.begin(), [](unsigned char c) { return std::tolower(c); });
    return str;
}

} // namespace

CFontLibrary& CFontLibrary::Instance()
{
    static CFontLibrary* s_pLibrary = new CFontLibrary; // faces stay open until the process ends
    return *s_pLibrary;
}

CFontLibrary::CFontLibrary()
{
    FcInit();
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

// "Tahoma" is lowered, matches its entry and gives DejaVu Sans at 0.82. A name that is not in the
// table is passed on in its original spelling at scale 1.0.
tagFACE_SUBSTITUTE CFontLibrary::SubstituteFor(const char* pszFaceName)
{
    const std::string strName = Lowered(pszFaceName);
    for (const tagNAME_MAP& entry : NAME_MAP)
        if (strName == entry.pszName)
            return tagFACE_SUBSTITUTE{entry.pszFamily, NARROWING};
    return tagFACE_SUBSTITUTE{pszFaceName, 1.0};
}

std::string CFontLibrary::FindFile(const std::string& strFamily, LONG lWeight, BOOL bItalic, int& nIndex) const
{
    FcPattern* pPattern = FcPatternCreate();
    FcPatternAddString(pPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(strFamily.c_str()));
    // Only two weights are asked for: 500 gives regular, 600 and above give bold.
    FcPatternAddInteger(pPattern, FC_WEIGHT, lWeight >= FW_SEMIBOLD ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pPattern, FC_SLANT, bItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pPattern, FC_SCALABLE, FcTrue);
    // Fontconfig expects both substitution steps to be done before FcFontMatch.
    FcConfigSubstitute(nullptr, pPattern, FcMatchPattern);
    FcDefaultSubstitute(pPattern);
    FcResult result = FcResultNoMatch;
    FcPattern* pMatch = FcFontMatch(nullptr, pPattern, &result);
    std::string strFile;
    nIndex = 0;
    if (pMatch) {
        FcChar8* pszFile = nullptr;
        // The string belongs to pMatch, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(pMatch, FC_FILE, 0, &pszFile) == FcResultMatch && pszFile)
            strFile = reinterpret_cast<const char*>(pszFile);
        int nFaceIndex = 0;
        if (FcPatternGetInteger(pMatch, FC_INDEX, 0, &nFaceIndex) == FcResultMatch)
            nIndex = nFaceIndex;
        FcPatternDestroy(pMatch);
    }
    FcPatternDestroy(pPattern);
    return strFile;
}

// This changes m_mapFaces without taking the mutex itself, so the caller has to hold Lock().
FT_Face CFontLibrary::OpenFace(const std::string& strFamily, LONG lWeight, BOOL bItalic)
{
    if (!m_library)
        return nullptr;
    int nIndex = 0;
    const std::string strFile = FindFile(strFamily, lWeight, bItalic, nIndex);
    if (strFile.empty())
        return nullptr;
    // The key is the file found, not the family asked for, so two families that resolve to one
    // file share a face.
    const std::string strKey = strFile + "#" + std::to_string(nIndex);
    auto it = m_mapFaces.find(strKey);
    if (it != m_mapFaces.end())
        return it->second;
    FT_Face face = nullptr;
    // A failed open is not stored, so the next request tries again.
    if (FT_New_Face(m_library, strFile.c_str(), nIndex, &face) != 0)
        return nullptr;
    m_mapFaces.emplace(strKey, face);
    return face;
}

} // namespace platform::gdi
