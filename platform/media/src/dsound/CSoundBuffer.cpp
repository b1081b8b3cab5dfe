/*
 * Plays sound through streams on the card while keeping each secondary buffer's data in memory. A
 * program writes there between Lock and Unlock, and Unlock passes the touched frames to Upload,
 * which converts them to 16 bits and applies the 3-D gain. A 3-D change that alters the speakers
 * or the gain ends in Replace, which opens a new stream and uploads everything again. A status
 * meaning that the stream is gone sets m_bLost, and the card is then left alone until Restore.
 * Primary buffers hold no data, format or stream here and turn to the device instead.
 */
#include "CSoundBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Offsets this close to zero count as centred, so rounding noise in a position does not silence
// one side.
constexpr float PLACE_EPSILON = 1e-6f;

// Fail turns these statuses into a lost buffer; after others the stream stays in use.
bool IsGone(DWORD status)
{
    // The card no longer knows the stream, or the device went away.
    return status == ERROR_INVALID_HANDLE || status == ERROR_BROKEN_PIPE || status == ERROR_FILE_NOT_FOUND ||
           status == ERROR_INVALID_PARAMETER || status == ERROR_NOT_READY;
}

} // namespace

// The new buffer starts with one reference, which passes to the caller. If a secondary buffer
// cannot open its stream, Release destroys it and *ppBuffer is left untouched.
HRESULT CSoundBuffer::Create(CSoundDevice* device, const DSBUFFERDESC& desc, CSoundBuffer** ppBuffer)
{
    auto* buffer = new CSoundBuffer(device, desc);
    if (!buffer->IsPrimary()) {
        const HRESULT hr = buffer->OpenCardStream();
        if (FAILED(hr)) {
            buffer->Release();
            return hr;
        }
    }
    *ppBuffer = buffer;
    return DS_OK;
}

CSoundBuffer::CSoundBuffer(CSoundDevice* device, const DSBUFFERDESC& desc) : m_pDevice(device), m_dwFlags(desc.dwFlags)
{
    // Keeps the device, and through it the connection, alive until the destructor has closed the
    // stream.
    m_pDevice->AddRef();
    if (!IsPrimary()) {
        // Only the bytes the format tag calls for are copied, and cbSize is rewritten to match: 0
        // for plain PCM, 40 - 18 = 22 for the extensible form. GetFormat can then hand out the
        // vector as it is.
        const size_t size = desc.lpwfxFormat->wFormatTag == WAVE_FORMAT_EXTENSIBLE ? sizeof(WAVEFORMATEXTENSIBLE)
                                                                                   : sizeof(WAVEFORMATEX);
        const BYTE* bytes = reinterpret_cast<const BYTE*>(desc.lpwfxFormat);
        m_aFormat.assign(bytes, bytes + size);
        reinterpret_cast<WAVEFORMATEX*>(m_aFormat.data())->cbSize = static_cast<WORD>(size - sizeof(WAVEFORMATEX));
        // 8-bit PCM is unsigned with silence at 0x80; 16-bit PCM is signed with silence at 0.
        m_aData.assign(desc.dwBufferBytes, Format().wBitsPerSample == 8 ? 0x80 : 0);
    }
    // From here on the device calls Replace when the listener moves. A primary buffer is attached
    // too, but Replace returns at once for it.
    if (Is3D())
        m_pDevice->Attach(this);
}

CSoundBuffer::~CSoundBuffer()
{
    // Detaching comes first, so the device's list no longer holds the buffer while it is torn
    // down.
    if (Is3D())
        m_pDevice->Detach(this);
    // A lost stream no longer exists on the card. Closing must precede the device's release, which
    // may free the connection.
    if (m_dwStream && !m_bLost)
        m_pDevice->Connection()->StreamCall(IOCTL_WAVE_CLOSE_STREAM, m_dwStream);
    m_pDevice->Release();
}

STDMETHODIMP CSoundBuffer::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered with the IDirectSoundBuffer pointer whichever interface was asked,
    // because COM compares these pointers to tell whether two interfaces belong to one object.
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectSoundBuffer))
        *ppv = static_cast<IDirectSoundBuffer*>(this);
    else if (IsEqualGUID(riid, IID_IDirectSound3DBuffer) && Is3D() && !IsPrimary())
        *ppv = static_cast<IDirectSound3DBuffer*>(this);
    else if (IsEqualGUID(riid, IID_IDirectSound3DListener) && Is3D() && IsPrimary())
        *ppv = static_cast<IDirectSound3DListener*>(this);
    else
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CSoundBuffer::AddRef() { return static_cast<ULONG>(++m_cRef); }

STDMETHODIMP_(ULONG) CSoundBuffer::Release()
{
    // The count is kept in a local because the member is gone after the delete.
    const LONG count = --m_cRef;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// Turns a card status into a DirectSound error and records the loss as a side effect, so callers
// can simply return its result.
HRESULT CSoundBuffer::Fail(DWORD status)
{
    if (IsGone(status)) {
        m_bLost = true;
        return DSERR_BUFFERLOST;
    }
    return DSERR_GENERIC;
}

// Works out the speaker mask and the gain from the current state without changing anything, so
// Replace can compare the result with what the open stream uses. A mask of 0 names no particular
// speakers.
void CSoundBuffer::Placement(DWORD* pdwMask, float* pfGain) const
{
    *pfGain = 1.0f;
    *pdwMask = 0;
    if (!Is3D()) {
        // A primary buffer has an empty m_aFormat, so this function may be called for secondary
        // buffers only.
        if (Format().wFormatTag == WAVE_FORMAT_EXTENSIBLE)
            *pdwMask = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(m_aFormat.data())->dwChannelMask;
        return;
    }
    if (m_3D.dwMode == DS3DMODE_DISABLE)
        return; // plain mono on the front pair
    D3DVECTOR relative = m_3D.Position;
    // In head-relative mode the position is already measured from the listener and is used
    // unchanged.
    if (m_3D.dwMode == DS3DMODE_NORMAL) {
        const D3DVECTOR listener = m_pDevice->Listener();
        relative = {relative.x - listener.x, relative.y - listener.y, relative.z - listener.z};
    }
    // A sound that is neither left nor right gets both speakers of its pair, and one level with
    // the listener counts as front. For example (3, 0, 4) plays front right only, and (0, 0, -2)
    // on both rear speakers.
    const bool left = relative.x < -PLACE_EPSILON;
    const bool right = relative.x > PLACE_EPSILON;
    const bool rear = relative.z < -PLACE_EPSILON;
    DWORD mask = 0;
    if (!right)
        mask |= rear ? SPEAKER_BACK_LEFT : SPEAKER_FRONT_LEFT;
    if (!left)
        mask |= rear ? SPEAKER_BACK_RIGHT : SPEAKER_FRONT_RIGHT;
    *pdwMask = mask;
    // Inverse distance past the minimum, held at the maximum; software
    // buffers asked to go silent there do so.
    const float distance = std::sqrt(relative.x * relative.x + relative.y * relative.y + relative.z * relative.z);
    // The mask is already stored, so the muted stream keeps its routing and only the gain drops to
    // zero.
    if ((m_dwFlags & DSBCAPS_LOCSOFTWARE) && (m_dwFlags & DSBCAPS_MUTE3DATMAXDISTANCE) &&
        distance > m_3D.fMaxDistance) {
        *pfGain = 0.0f;
        return;
    }
    // With minimum 1 and maximum 100, distance 5 gives 1/5 = 0.2 and distance 400 is held at 100,
    // giving 0.01. Within the minimum the gain stays 1, so it never exceeds 1.
    const float held = std::min(distance, m_3D.fMaxDistance);
    if (held > m_3D.fMinDistance)
        *pfGain = m_3D.fMinDistance / held;
}

// Records the placement in m_dwMask and m_fGain before opening: the mask goes into the request,
// Upload reads the gain, and Replace compares both later. Needs m_aFormat and m_aData to be
// filled.
HRESULT CSoundBuffer::OpenCardStream()
{
    Placement(&m_dwMask, &m_fGain);
    const WAVEFORMATEX& format = Format();
    // The size is in card bytes, so 1000 bytes of 8-bit sound ask for a stream of 2000.
    const tagWAVE_OPEN_REQUEST open{0, WAVE_STREAM_PLAYBACK_BUFFER, format.nChannels, format.nSamplesPerSec,
                                    m_dwMask, static_cast<DWORD>(m_aData.size() * CardScale())};
    const DWORD status = m_pDevice->Connection()->OpenStream(open, &m_dwStream);
    // Fail would count this status as a lost buffer; for an open request it means that the format
    // was refused.
    if (status == ERROR_INVALID_PARAMETER)
        return DSERR_BADFORMAT;
    if (status != ERROR_SUCCESS)
        return status == ERROR_NOT_ENOUGH_MEMORY ? DSERR_OUTOFMEMORY : DSERR_NODRIVER;
    return DS_OK;
}

// Sends a range of m_aData to the same place in the card's stream. The offset and length are in
// this buffer's bytes and should cover whole frames. The data in memory stays unscaled, so a later
// gain starts from the original samples.
HRESULT CSoundBuffer::Upload(DWORD offset, DWORD bytes)
{
    // The card takes 16-bit samples: 8-bit ones are widened, and the 3-D
    // gain is applied on the way.
    const bool wide = Format().wBitsPerSample == 8;
    const DWORD scale = CardScale();
    std::vector<int16_t> samples(bytes / (wide ? 1 : 2));
    if (wide) {
        // Moves unsigned samples to the signed 16-bit range: 0x80 becomes 0, 0xFF becomes 127 *
        // 256 = 32512 and 0 becomes -32768.
        for (DWORD i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<int16_t>((static_cast<int>(m_aData[offset + i]) - 128) * 256);
    } else {
        std::memcpy(samples.data(), m_aData.data() + offset, samples.size() * 2);
    }
    // The gain is at most 1, so the rounded product still fits in 16 bits.
    if (m_fGain != 1.0f) {
        for (int16_t& sample : samples)
            sample = static_cast<int16_t>(std::lround(sample * m_fGain));
    }
    DWORD taken = 0;
    const DWORD status = m_pDevice->Connection()->Write(m_dwStream, offset * scale,
                                                        reinterpret_cast<const BYTE*>(samples.data()),
                                                        static_cast<DWORD>(samples.size() * 2), &taken);
    return status == ERROR_SUCCESS ? DS_OK : Fail(status);
}

// Brings the card's stream in line with the 3-D state. It returns nothing: a failure marks the
// buffer lost, which the caller learns from GetStatus or the next call that refuses.
void CSoundBuffer::Replace(bool bCommitPending)
{
    if (IsPrimary())
        return;
    // Without bCommitPending, deferred settings stay waiting even though the listener has moved.
    if (bCommitPending && m_bPending) {
        m_3D = m_Pending;
        m_bPending = false;
    }
    DWORD mask = 0;
    float gain = 1.0f;
    Placement(&mask, &gain);
    // An unchanged placement keeps the stream and avoids a full upload. A lost buffer needs no
    // work here, since Restore computes the placement again when it opens the stream.
    if ((mask == m_dwMask && gain == m_fGain) || m_bLost)
        return;
    // The card routes a stream as it was opened: a new place is a new
    // stream, continuing where the old one was.
    tagWAVE_STREAM_STATE state{};
    // Position and play state must be read before the close, as they vanish with the stream.
    if (m_pDevice->Connection()->State(m_dwStream, &state) != ERROR_SUCCESS) {
        m_bLost = true;
        return;
    }
    m_pDevice->Connection()->StreamCall(IOCTL_WAVE_CLOSE_STREAM, m_dwStream);
    m_dwStream = 0;
    // The new stream needs the whole buffer, scaled with the gain OpenCardStream has just stored.
    if (FAILED(OpenCardStream()) || FAILED(Upload(0, static_cast<DWORD>(m_aData.size())))) {
        m_bLost = true;
        return;
    }
    // state.dwPosition came from the card and is already in card bytes, so it is not multiplied by
    // CardScale. The position is set before playing starts.
    m_pDevice->Connection()->StreamCall(IOCTL_WAVE_SET_POSITION, m_dwStream, state.dwPosition);
    if (state.bPlaying)
        m_pDevice->Connection()->StreamCall(IOCTL_WAVE_PLAY, m_dwStream, m_bLooping ? WAVE_PLAY_LOOPING : WAVE_PLAY_ONCE);
}

STDMETHODIMP CSoundBuffer::GetCaps(LPDSBCAPS caps)
{
    if (!caps || caps->dwSize != sizeof(DSBCAPS))
        return DSERR_INVALIDPARAM;
    // A buffer that did not ask for software is reported as a hardware one.
    caps->dwFlags = m_dwFlags | ((m_dwFlags & DSBCAPS_LOCSOFTWARE) ? 0 : DSBCAPS_LOCHARDWARE);
    caps->dwBufferBytes = static_cast<DWORD>(m_aData.size());
    caps->dwUnlockTransferRate = 0;
    caps->dwPlayCpuOverhead = 0;
    return DS_OK;
}

// Both cursors are optional and are reported in this buffer's bytes. A lost buffer succeeds with
// both at 0, because the state is left zeroed.
STDMETHODIMP CSoundBuffer::GetCurrentPosition(LPDWORD play, LPDWORD write)
{
    if (IsPrimary())
        return DSERR_PRIOLEVELNEEDED; // the primary buffer's memory is the device's
    tagWAVE_STREAM_STATE state{};
    if (!m_bLost) {
        const DWORD status = m_pDevice->Connection()->State(m_dwStream, &state);
        if (status != ERROR_SUCCESS)
            return Fail(status);
    }
    // The card counts 16-bit bytes: position 2000 there is 1000 in an 8-bit buffer.
    const DWORD position = state.dwPosition / CardScale();
    if (play)
        *play = position;
    // The lead is cut to whole frames and wraps at the end. At 88200 bytes per second with 4-byte
    // frames, 882 becomes 880; in a 1000-byte buffer, play cursor 400 then gives write cursor 280.
    if (write) {
        // What the card may already have fetched: about 10 ms ahead.
        const DWORD ahead = Format().nAvgBytesPerSec / 100 / Format().nBlockAlign * Format().nBlockAlign;
        *write = state.bPlaying ? (position + ahead) % static_cast<DWORD>(m_aData.size()) : position;
    }
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::GetFormat(LPWAVEFORMATEX pwfxFormat, DWORD dwSizeAllocated, LPDWORD pdwSizeWritten)
{
    const std::vector<BYTE>& format = IsPrimary() ? m_pDevice->PrimaryFormat() : m_aFormat;
    // A null format pointer asks for the size alone, so a caller can allocate and call again.
    if (!pwfxFormat) {
        if (!pdwSizeWritten)
            return DSERR_INVALIDPARAM;
        *pdwSizeWritten = static_cast<DWORD>(format.size());
        return DS_OK;
    }
    if (dwSizeAllocated < format.size())
        return DSERR_INVALIDPARAM;
    std::memcpy(pwfxFormat, format.data(), format.size());
    if (pdwSizeWritten)
        *pdwSizeWritten = static_cast<DWORD>(format.size());
    return DS_OK;
}

// CreateSoundBuffer refuses descriptions with the volume, pan or frequency flags, so no buffer has
// these controls.
STDMETHODIMP CSoundBuffer::GetVolume(LPLONG) { return DSERR_CONTROLUNAVAIL; }
STDMETHODIMP CSoundBuffer::GetPan(LPLONG) { return DSERR_CONTROLUNAVAIL; }
STDMETHODIMP CSoundBuffer::GetFrequency(LPDWORD) { return DSERR_CONTROLUNAVAIL; }
STDMETHODIMP CSoundBuffer::SetVolume(LONG) { return DSERR_CONTROLUNAVAIL; }
STDMETHODIMP CSoundBuffer::SetPan(LONG) { return DSERR_CONTROLUNAVAIL; }
STDMETHODIMP CSoundBuffer::SetFrequency(DWORD) { return DSERR_CONTROLUNAVAIL; }

STDMETHODIMP CSoundBuffer::GetStatus(LPDWORD pdwStatus)
{
    if (!pdwStatus)
        return DSERR_INVALIDPARAM;
    *pdwStatus = 0;
    if (IsPrimary())
        return DS_OK;
    if (!m_bLost) {
        tagWAVE_STREAM_STATE state{};
        const DWORD status = m_pDevice->Connection()->State(m_dwStream, &state);
        // Fail returns an error either way; what matters is whether it set m_bLost. A loss is
        // reported below as a status with DS_OK, while another failure is returned as an error.
        if (status != ERROR_SUCCESS && FAILED(Fail(status)) && !m_bLost)
            return DSERR_GENERIC;
        if (!m_bLost && state.bPlaying)
            *pdwStatus = DSBSTATUS_PLAYING | (m_bLooping ? DSBSTATUS_LOOPING : 0);
    }
    if (m_bLost)
        *pdwStatus = DSBSTATUS_BUFFERLOST;
    return DS_OK;
}

// Hands out pointers straight into m_aData, in two parts if the region runs past the end. Nothing
// reaches the card until Unlock. The outputs are cleared first, so a refused call leaves no stale
// pointers.
STDMETHODIMP CSoundBuffer::Lock(DWORD dwOffset, DWORD dwBytes, LPVOID* ppvAudioPtr1, LPDWORD pdwAudioBytes1,
                                LPVOID* ppvAudioPtr2, LPDWORD pdwAudioBytes2, DWORD dwFlags)
{
    if (!ppvAudioPtr1 || !pdwAudioBytes1)
        return DSERR_INVALIDPARAM;
    *ppvAudioPtr1 = nullptr;
    *pdwAudioBytes1 = 0;
    if (ppvAudioPtr2)
        *ppvAudioPtr2 = nullptr;
    if (pdwAudioBytes2)
        *pdwAudioBytes2 = 0;
    if (IsPrimary())
        return m_pDevice->Level() == DSSCL_WRITEPRIMARY ? DSERR_UNSUPPORTED : DSERR_PRIOLEVELNEEDED;
    if (m_bLost)
        return DSERR_BUFFERLOST;
    const DWORD size = static_cast<DWORD>(m_aData.size());
    // The write cursor replaces the caller's offset.
    if (dwFlags & DSBLOCK_FROMWRITECURSOR) {
        DWORD play = 0;
        if (FAILED(GetCurrentPosition(&play, &dwOffset)))
            return DSERR_BUFFERLOST;
    }
    // Checked after the write cursor flag, so with both flags the region is the whole buffer from
    // offset 0.
    if (dwFlags & DSBLOCK_ENTIREBUFFER) {
        dwOffset = 0;
        dwBytes = size;
    }
    if (dwOffset >= size || dwBytes == 0 || dwBytes > size)
        return DSERR_INVALIDPARAM;
    // In a 1000-byte buffer, offset 900 with 300 bytes gives 100 bytes at 900 and 200 bytes at the
    // start.
    const DWORD first = std::min(dwBytes, size - dwOffset);
    if (first < dwBytes && (!ppvAudioPtr2 || !pdwAudioBytes2))
        return DSERR_INVALIDPARAM; // the region wraps and there is no second pointer
    *ppvAudioPtr1 = m_aData.data() + dwOffset;
    *pdwAudioBytes1 = first;
    if (first < dwBytes) {
        *ppvAudioPtr2 = m_aData.data();
        *pdwAudioBytes2 = dwBytes - first;
    }
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::Unlock(LPVOID pvAudioPtr1, DWORD dwAudioBytes1, LPVOID pvAudioPtr2, DWORD dwAudioBytes2)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    const BYTE* begin = m_aData.data();
    const BYTE* end = begin + m_aData.size();
    // Comparing the length with the space left avoids adding it to the pointer, which could run
    // past the end. A null pointer is accepted only with a length of 0.
    auto inside = [&](LPVOID pointer, DWORD bytes) {
        const BYTE* p = static_cast<const BYTE*>(pointer);
        return !pointer ? bytes == 0 : p >= begin && p <= end && bytes <= static_cast<size_t>(end - p);
    };
    if (!inside(pvAudioPtr1, dwAudioBytes1) || !inside(pvAudioPtr2, dwAudioBytes2))
        return DSERR_INVALIDPARAM;
    if (m_bLost)
        return DSERR_BUFFERLOST;
    const DWORD align = Format().nBlockAlign;
    for (auto [pointer, bytes] : {std::pair{pvAudioPtr1, dwAudioBytes1}, std::pair{pvAudioPtr2, dwAudioBytes2}}) {
        if (!pointer || bytes == 0)
            continue;
        // Whole frames go to the card; a partial frame waits for the rest.
        const DWORD offset = static_cast<DWORD>(static_cast<const BYTE*>(pointer) - begin);
        // The range is widened to every frame it touches: with 4-byte frames, offset 6 and 5 bytes
        // give start 4 and stop 12. The added bytes come from m_aData, so the card receives
        // complete frames.
        const DWORD start = offset / align * align;
        const DWORD stop = std::min<DWORD>(static_cast<DWORD>(m_aData.size()), (offset + bytes + align - 1) / align * align);
        if (const HRESULT hr = Upload(start, stop - start); FAILED(hr))
            return hr;
    }
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::Play(DWORD, DWORD dwPriority, DWORD dwFlags)
{
    if (dwPriority != 0 || (dwFlags & ~DSBPLAY_LOOPING))
        return DSERR_INVALIDPARAM; // priorities belong to deferred voices, not offered
    if (IsPrimary())
        return DS_OK; // the device mixes for as long as it is open
    if (m_bLost)
        return DSERR_BUFFERLOST;
    // Remembered because GetStatus reports it and Replace restarts a moved stream in the same way.
    m_bLooping = (dwFlags & DSBPLAY_LOOPING) != 0;
    const DWORD status = m_pDevice->Connection()->StreamCall(IOCTL_WAVE_PLAY, m_dwStream,
                                                             m_bLooping ? WAVE_PLAY_LOOPING : WAVE_PLAY_ONCE);
    return status == ERROR_SUCCESS ? DS_OK : Fail(status);
}

STDMETHODIMP CSoundBuffer::Stop()
{
    // A lost stream is no longer playing, so stopping it counts as done.
    if (IsPrimary() || m_bLost)
        return DS_OK;
    const DWORD status = m_pDevice->Connection()->StreamCall(IOCTL_WAVE_STOP, m_dwStream);
    return status == ERROR_SUCCESS ? DS_OK : Fail(status);
}

STDMETHODIMP CSoundBuffer::SetCurrentPosition(DWORD dwNewPosition)
{
    if (IsPrimary())
        return DSERR_INVALIDCALL;
    if (dwNewPosition >= m_aData.size())
        return DSERR_INVALIDPARAM;
    if (m_bLost)
        return DSERR_BUFFERLOST;
    // Rounds down to a frame, then converts to card bytes: 1003 with 4-byte frames becomes 1000.
    const DWORD frame = dwNewPosition / Format().nBlockAlign * Format().nBlockAlign;
    const DWORD status = m_pDevice->Connection()->StreamCall(IOCTL_WAVE_SET_POSITION, m_dwStream, frame * CardScale());
    return status == ERROR_SUCCESS ? DS_OK : Fail(status);
}

STDMETHODIMP CSoundBuffer::SetFormat(const WAVEFORMATEX* pcfxFormat)
{
    if (!IsPrimary())
        return DSERR_INVALIDCALL;
    return m_pDevice->SetPrimaryFormat(pcfxFormat);
}

// Leaves m_bLost set until the new stream is open, so a failed attempt can be repeated. The new
// stream is stopped, at the placement the current 3-D state gives.
STDMETHODIMP CSoundBuffer::Restore()
{
    if (IsPrimary() || !m_bLost)
        return DS_OK;
    // The card is back when a connection answers; the sound is the
    // caller's to write again.
    if (!m_pDevice->Reconnect())
        return DSERR_BUFFERLOST;
    // The old number belonged to the previous connection and must not be used on the new one.
    m_dwStream = 0;
    if (FAILED(OpenCardStream()))
        return DSERR_BUFFERLOST;
    m_bLost = false;
    return DS_OK;
}

// --- 3-D ---

STDMETHODIMP CSoundBuffer::GetMaxDistance(D3DVALUE* pflMaxDistance)
{
    if (!pflMaxDistance)
        return DSERR_INVALIDPARAM;
    *pflMaxDistance = m_3D.fMaxDistance;
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::GetMinDistance(D3DVALUE* pflMinDistance)
{
    if (!pflMinDistance)
        return DSERR_INVALIDPARAM;
    *pflMinDistance = m_3D.fMinDistance;
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::GetMode(LPDWORD pdwMode)
{
    if (!pdwMode)
        return DSERR_INVALIDPARAM;
    *pdwMode = m_3D.dwMode;
    return DS_OK;
}

// On a primary buffer this is the listener's position. Deferred changes do not show until they are
// committed.
STDMETHODIMP CSoundBuffer::GetPosition(D3DVECTOR* pvPosition)
{
    if (!pvPosition)
        return DSERR_INVALIDPARAM;
    *pvPosition = IsPrimary() ? m_pDevice->Listener() : m_3D.Position;
    return DS_OK;
}

// The setters pass their change as a function, so one place decides which state it applies to.
// DS_OK means the setting was stored; a stream lost while being placed shows up later.
template <typename TChange>
HRESULT CSoundBuffer::Apply3D(DWORD dwApply, TChange change)
{
    if (dwApply == DS3D_DEFERRED) {
        // The first deferred change starts from a copy of the current state, so fields that are
        // not set keep their values at the commit. Later ones add to the same copy.
        if (!m_bPending)
            m_Pending = m_3D;
        change(m_Pending);
        m_bPending = true;
        return DS_OK;
    }
    change(m_3D);
    Replace(false);
    return DS_OK;
}

STDMETHODIMP CSoundBuffer::SetMaxDistance(D3DVALUE flMaxDistance, DWORD dwApply)
{
    // Written as a negated comparison so that NaN is refused too.
    if (!(flMaxDistance > 0.0f) || dwApply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    return Apply3D(dwApply, [&](tag3D_STATE& state) { state.fMaxDistance = flMaxDistance; });
}

STDMETHODIMP CSoundBuffer::SetMinDistance(D3DVALUE flMinDistance, DWORD dwApply)
{
    if (!(flMinDistance > 0.0f) || dwApply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    return Apply3D(dwApply, [&](tag3D_STATE& state) { state.fMinDistance = flMinDistance; });
}

STDMETHODIMP CSoundBuffer::SetMode(DWORD dwMode, DWORD dwApply)
{
    if (dwMode > DS3DMODE_DISABLE || dwApply > DS3D_DEFERRED)
        return DSERR_INVALIDPARAM;
    return Apply3D(dwApply, [&](tag3D_STATE& state) { state.dwMode = dwMode; });
}

STDMETHODIMP CSoundBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD dwApply)
{
    if (dwApply > DS3D_DEFERRED || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return DSERR_INVALIDPARAM;
    // The listener is kept by the device, which also places the attached buffers again when the
    // change is immediate.
    if (IsPrimary()) {
        m_pDevice->SetListener({x, y, z}, dwApply == DS3D_IMMEDIATE);
        return DS_OK;
    }
    return Apply3D(dwApply, [&](tag3D_STATE& state) { state.Position = D3DVECTOR{x, y, z}; });
}

// Commits for the whole device: the listener and each attached buffer's deferred settings take
// effect together.
STDMETHODIMP CSoundBuffer::CommitDeferredSettings()
{
    m_pDevice->CommitDeferred();
    return DS_OK;
}
