// Finds font files with fontconfig and opens them with FreeType; maps the
// platform's face names ("MS Shell Dlg", "MS Sans Serif", "Courier"...) to
// the DejaVu faces that stand in for them.
#pragma once

#include <windef.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace platform::gdi {

// What a face name stands for: the family to look up, and how much smaller
// its glyphs are drawn so that their widths come close to the platform's
// narrower faces at the same height.
struct tagFACE_SUBSTITUTE {
    std::string strFamily;
    double glyphScale;
};

class CFontLibrary {
public:
    static CFontLibrary& Instance();

    static tagFACE_SUBSTITUTE SubstituteFor(const char* pszFaceName);

    // An open face for a family, weight and slant; nullptr when fontconfig
    // finds no file at all. Faces stay open for the process's lifetime and
    // are used on one thread at a time under Lock().
    FT_Face OpenFace(const std::string& strFamily, LONG lWeight, BOOL bItalic);
    std::mutex& Lock() { return m_mutex; }

private:
    CFontLibrary();
    std::string FindFile(const std::string& strFamily, LONG lWeight, BOOL bItalic, int& nIndex) const;

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::unordered_map<std::string, FT_Face> m_mapFaces; // by file and index
};

} // namespace platform::gdi
