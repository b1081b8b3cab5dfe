// A DirectSound buffer. The primary buffer stands for the device's output:
// its format and, with DSBCAPS_CTRL3D, the listener. A secondary buffer
// keeps its sound here (Lock hands out this memory) and in a sound buffer
// stream on the card, which Unlock fills and which the card plays once or
// in a loop. Its channel mask routes its channels to the card's speakers;
// a 3-D buffer is placed instead: its position relative to the listener
// picks the speakers (left or right, front or rear) and the distance past
// the minimum attenuates it, up to the maximum distance.
//
// The card holds the buffer's streams; when the card restarts they are
// gone and the buffer is lost: GetStatus says so, Play and Lock refuse,
// and Restore opens the stream anew (the caller fills it again).
#pragma once

#include "CSoundDevice.h"

#include <vector>

class CSoundBuffer final : public IDirectSoundBuffer, public IDirectSound3DBuffer, public IDirectSound3DListener {
public:
    // The description must have been checked by the device.
    static HRESULT Create(CSoundDevice* device, const DSBUFFERDESC& desc, CSoundBuffer** ppBuffer);

    // --- IUnknown (one for all three interfaces) ---
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // --- IDirectSoundBuffer ---
    STDMETHODIMP GetCaps(LPDSBCAPS pDSBufferCaps) override;
    STDMETHODIMP GetCurrentPosition(LPDWORD pdwCurrentPlayCursor, LPDWORD pdwCurrentWriteCursor) override;
    STDMETHODIMP GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten) override;
    STDMETHODIMP GetVolume(LPLONG plVolume) override;
    STDMETHODIMP GetPan(LPLONG plPan) override;
    STDMETHODIMP GetFrequency(LPDWORD pdwFrequency) override;
    STDMETHODIMP GetStatus(LPDWORD pdwStatus) override;
    STDMETHODIMP Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                      LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags) override;
    STDMETHODIMP Play(DWORD dwReserved1, DWORD dwPriority, DWORD dwFlags) override;
    STDMETHODIMP SetCurrentPosition(DWORD dwNewPosition) override;
    STDMETHODIMP SetFormat(const WAVEFORMATEX* pcfxFormat) override;
    STDMETHODIMP SetVolume(LONG lVolume) override;
    STDMETHODIMP SetPan(LONG lPan) override;
    STDMETHODIMP SetFrequency(DWORD dwFrequency) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2) override;
    STDMETHODIMP Restore() override;

    // --- IDirectSound3DBuffer (a secondary buffer with DSBCAPS_CTRL3D) ---
    STDMETHODIMP GetMaxDistance(D3DVALUE* pflMaxDistance) override;
    STDMETHODIMP GetMinDistance(D3DVALUE* pflMinDistance) override;
    STDMETHODIMP GetMode(LPDWORD pdwMode) override;
    STDMETHODIMP GetPosition(D3DVECTOR* pvPosition) override;
    STDMETHODIMP SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply) override;
    STDMETHODIMP SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply) override;
    STDMETHODIMP SetMode(DWORD dwMode, DWORD dwApply) override;
    STDMETHODIMP SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply) override;

    // --- IDirectSound3DListener (the primary buffer with DSBCAPS_CTRL3D) ---
    // GetPosition and SetPosition are shared with the 3-D buffer; which one
    // they mean depends on whether this is the primary buffer.
    STDMETHODIMP CommitDeferredSettings() override;

    // Places the buffer again after the listener moved (or settings were
    // committed).
    void Replace(bool bCommitPending);

private:
    struct tag3D_STATE {
        D3DVECTOR Position{0.0f, 0.0f, 0.0f};
        DWORD dwMode = DS3DMODE_NORMAL;
        float fMinDistance = DS3D_DEFAULTMINDISTANCE;
        float fMaxDistance = DS3D_DEFAULTMAXDISTANCE;
    };

    CSoundBuffer(CSoundDevice* device, const DSBUFFERDESC& desc);
    ~CSoundBuffer();

    bool IsPrimary() const { return (m_dwFlags & DSBCAPS_PRIMARYBUFFER) != 0; }
    bool Is3D() const { return (m_dwFlags & DSBCAPS_CTRL3D) != 0; }
    const WAVEFORMATEX& Format() const { return *reinterpret_cast<const WAVEFORMATEX*>(m_aFormat.data()); }
    // Bytes of the card's 16-bit stream per byte of this buffer.
    DWORD CardScale() const { return Format().wBitsPerSample == 8 ? 2 : 1; }
    // The speakers and the gain the placement gives.
    void Placement(DWORD* pdwMask, float* pfGain) const;
    HRESULT OpenCardStream();
    HRESULT Upload(DWORD offset, DWORD bytes);
    HRESULT Fail(DWORD status);
    // Changes the 3-D state at once, or keeps the change for
    // CommitDeferredSettings.
    template <typename TChange>
    HRESULT Apply3D(DWORD dwApply, TChange change);

    std::atomic<LONG> m_cRef{1};
    CSoundDevice* m_pDevice; // holds a reference
    const DWORD m_dwFlags;
    std::vector<BYTE> m_aFormat;
    std::vector<BYTE> m_aData;
    DWORD m_dwStream = 0;
    DWORD m_dwMask = 0;
    float m_fGain = 1.0f;
    bool m_bLost = false;
    bool m_bLooping = false;
    tag3D_STATE m_3D;
    tag3D_STATE m_Pending;
    bool m_bPending = false;
};
