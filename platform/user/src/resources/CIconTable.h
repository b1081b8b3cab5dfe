// Icons and cursors: the system's own shapes (IDI_*, IDC_*) drawn here, and
// icons made from bitmaps (resources, CreateIconIndirect). An icon is a
// colour image and an AND mask, drawn as the platform draws them: the mask
// clears what the icon covers, the colour image is then XORed in.
#pragma once

#include <windows.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace platform::user {

struct CIconObject {
    bool m_bCursor = false;
    WORD m_nSystemId = 0;     // IDI_*/IDC_* number of a system shape, else 0
    POINT m_ptHotspot{};
    SIZE m_size{};
    HBITMAP m_hbmColor = nullptr;   // black where the mask is set
    HBITMAP m_hbmMask = nullptr;    // 1 bpp: 1 = transparent
    bool m_bShared = false;   // system and resource icons are never destroyed

    ~CIconObject();
};

// A copy of a bitmap with the same size and depth (icons keep their own).
HBITMAP CopyBitmapForIcon(HBITMAP bitmap);

class CIconTable {
public:
    static CIconTable& Instance();

    // The shared handle of a system icon or cursor; nullptr for unknown ids.
    HICON System(WORD id, bool cursor);
    // Takes ownership of both bitmaps.
    HICON Add(std::unique_ptr<CIconObject> icon);
    std::shared_ptr<CIconObject> Find(HICON icon) const;
    BOOL Destroy(HICON icon);
    BOOL Draw(HDC dc, HICON icon, int x, int y, int width, int height) const;

private:
    CIconTable() = default;
    std::unique_ptr<CIconObject> MakeSystemShape(WORD id, bool cursor) const;

    mutable std::mutex m_mutex;
    std::unordered_map<uintptr_t, std::shared_ptr<CIconObject>> m_icons;
    std::unordered_map<DWORD, HICON> m_system;
    uintptr_t m_nextHandle = 0x20010;
};

} // namespace platform::user
