// A DirectSound device object on one wave device: cooperative level, the
// primary buffer's format (which the card may refuse in its extensible
// form), the 3-D listener, the speaker configuration (kept in the device's
// registry key), and the buffers it created.
#pragma once

#include "CWaveConnection.h"

#include <dsound.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

class CSoundBuffer;

class CSoundDevice final : public IDirectSound {
public:
    CSoundDevice(std::shared_ptr<platform::media::CWaveConnection> connection, size_t index);

    // --- IUnknown ---
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;

    // --- IDirectSound ---
    STDMETHODIMP CreateSoundBuffer(LPCDSBUFFERDESC pcDSBufferDesc, LPDIRECTSOUNDBUFFER* ppDSBuffer,
                                   LPUNKNOWN pUnkOuter) override;
    STDMETHODIMP SetCooperativeLevel(HWND hwnd, DWORD dwLevel) override;
    STDMETHODIMP Compact() override;
    STDMETHODIMP GetSpeakerConfig(LPDWORD pdwSpeakerConfig) override;
    STDMETHODIMP SetSpeakerConfig(DWORD dwSpeakerConfig) override;

    // --- For the buffers ---
    platform::media::CWaveConnection* Connection() const { return m_pConnection.get(); }
    // A new connection after the old one failed (the card went away and
    // came back); false when the device does not answer.
    bool Reconnect();
    DWORD Level() const { return m_dwLevel; }
    // The primary buffer's format: 18 bytes of PCM or 40 of extensible.
    const std::vector<BYTE>& PrimaryFormat() const { return m_aPrimaryFormat; }
    HRESULT SetPrimaryFormat(const WAVEFORMATEX* format);
    D3DVECTOR Listener() const;
    void SetListener(const D3DVECTOR& position, bool bApply);
    void CommitDeferred();
    void Attach(CSoundBuffer* buffer);
    void Detach(CSoundBuffer* buffer);

private:
    ~CSoundDevice();

    std::atomic<LONG> m_cRef{1};
    std::shared_ptr<platform::media::CWaveConnection> m_pConnection;
    const size_t m_nIndex;
    DWORD m_dwLevel = 0;
    std::vector<BYTE> m_aPrimaryFormat;
    mutable std::mutex m_mutex;
    D3DVECTOR m_Listener{0.0f, 0.0f, 0.0f};
    D3DVECTOR m_PendingListener{0.0f, 0.0f, 0.0f};
    bool m_bListenerPending = false;
    std::vector<CSoundBuffer*> m_apBuffers; // not owned: each detaches itself
};

// The GUID by which DirectSound names wave device `index`.
GUID SoundDeviceGuid(const platform::media::tagWAVE_DEVICE_INFO& info);
