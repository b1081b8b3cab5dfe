// The one drag image of the GUI thread (ImageList_BeginDrag ... EndDrag).
// While shown it is drawn straight onto the screen over the window whose
// updates DragEnter locked, keeping the pixels it covers so that each move
// puts them back first; nothing repaints underneath while the lock holds.
#pragma once

#include "CImageList.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::comctl {

class CDragImage {
public:
    static CDragImage& Instance();

    bool Begin(const CImageList& list, int index, POINT hotspot);
    void End();
    bool Enter(HWND lock, POINT windowPoint);
    bool Leave(HWND lock);
    bool Move(POINT windowPoint);
    bool Show(bool show);
    CImageList* List() const { return m_pList.get(); }
    POINT Position() const { return m_ptScreen; }
    POINT Hotspot() const { return m_ptHotspot; }

private:
    POINT ScreenOf(POINT windowPoint) const;
    void Draw();
    void Restore();

    std::unique_ptr<CImageList> m_pList;
    POINT m_ptHotspot{};
    HWND m_hLock = nullptr;
    bool m_bEntered = false;
    bool m_bShown = false;
    POINT m_ptScreen{};          // where the hot spot is, in screen coordinates
    POINT m_ptDrawn{};           // top-left corner of the drawn image
    std::vector<uint32_t> m_aSaved;
};

} // namespace platform::comctl
