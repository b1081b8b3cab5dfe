/*
 * Creates the sound buffers of one wave device and keeps what they share: the connection, the
 * cooperative level, the primary format and the listener. CreateSoundBuffer needs a level set
 * first and checks the description, because CSoundBuffer relies on it. 3-D buffers enter
 * themselves in a list guarded by the mutex. When the listener moves or deferred settings are
 * committed, the list is copied and the buffers place themselves after the lock is released, since
 * placing reads the listener under that lock. The speaker configuration lives in the registry
 * under the driver key.
 */
#include "CSoundDevice.h"

#include "CSoundBuffer.h"

#include <winreg.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* SPEAKER_KEY = "DirectSound\\Speaker Configuration";
constexpr const char* SPEAKER_VALUE = "Speaker Configuration";

// What a primary buffer reports until SetPrimaryFormat succeeds: 16-bit stereo at 44100 Hz, with
// 4-byte frames and 176400 bytes per second.
std::vector<BYTE> DefaultPrimaryFormat()
{
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, 44100, 44100 * 4, 4, 16, 0};
    const BYTE* bytes = reinterpret_cast<const BYTE*>(&format);
    return std::vector<BYTE>(bytes, bytes + sizeof format);
}

// Checks that the fields agree with each other but not the format tag, which callers test
// themselves. Two 16-bit channels need a block of 4, for instance. Passing also guarantees a
// non-zero nBlockAlign, by which later code divides.
bool IsPcmLayout(const WAVEFORMATEX& format, WORD maxChannels)
{
    return format.nChannels >= 1 && format.nChannels <= maxChannels &&
           (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
           format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8 && format.nSamplesPerSec >= 8000 &&
           format.nSamplesPerSec <= 192000 && format.nAvgBytesPerSec == format.nSamplesPerSec * format.nBlockAlign;
}

} // namespace

GUID SoundDeviceGuid(const platform::media::tagWAVE_DEVICE_INFO& info)
{
    // Stable for the device's registry entry: the same device keeps its
    // GUID from run to run.
    DWORD hash = 2166136261u;
    // An FNV-1a hash of the key, wrapping at 32 bits. Changing the constants or the order of the
    // two operations would give devices new GUIDs and break any that programs have stored.
    for (char c : info.strDriverKey)
        hash = (hash ^ static_cast<BYTE>(c)) * 16777619u;
    return GUID{hash, 0x5761, 0x7665, {0x9D, 0x50, 0x44, 0x53, 0x4E, 0x44, 0x00, 0x01}};
}

CSoundDevice::CSoundDevice(std::shared_ptr<platform::media::CWaveConnection> connection, size_t index)
    : m_pConnection(std::move(connection)), m_nIndex(index), m_aPrimaryFormat(DefaultPrimaryFormat())
{
}

CSoundDevice::~CSoundDevice() = default;

STDMETHODIMP CSoundDevice::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv)
        return E_POINTER;
    if (IsEqualGUID(riid, IID_IUnknown) || IsEqualGUID(riid, IID_IDirectSound)) {
        *ppv = static_cast<IDirectSound*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSoundDevice::AddRef() { return static_cast<ULONG>(++m_cRef); }

STDMETHODIMP_(ULONG) CSoundDevice::Release()
{
    const LONG count = --m_cRef;
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

// The index may lead to a different device after a restart, so the driver key must match as well.
// On failure the old connection stays in place.
bool CSoundDevice::Reconnect()
{
    auto connection = platform::media::ConnectWaveDevice(m_nIndex);
    if (!connection || connection->Info().strDriverKey != m_pConnection->Info().strDriverKey)
        return false;
    m_pConnection = std::move(connection);
    return true;
}

STDMETHODIMP CSoundDevice::CreateSoundBuffer(LPCDSBUFFERDESC desc, LPDIRECTSOUNDBUFFER* ppDSBuffer, LPUNKNOWN outer)
{
    if (!ppDSBuffer)
        return DSERR_INVALIDPARAM;
    *ppDSBuffer = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    // Two sizes are accepted: the full structure and the shorter form that ends before
    // guid3DAlgorithm.
    if (!desc || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != offsetof(DSBUFFERDESC, guid3DAlgorithm)))
        return DSERR_INVALIDPARAM;
    if (m_dwLevel == 0)
        return DSERR_PRIOLEVELNEEDED; // SetCooperativeLevel comes first
    // Volume, pan, frequency, effects and notifications are not offered.
    if (desc->dwFlags & (DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLFX |
                         DSBCAPS_CTRLPOSITIONNOTIFY))
        return DSERR_CONTROLUNAVAIL;
    if ((desc->dwFlags & DSBCAPS_LOCHARDWARE) && (desc->dwFlags & DSBCAPS_LOCSOFTWARE))
        return DSERR_INVALIDPARAM;
    DSBUFFERDESC checked{};
    // Copies only as many bytes as the caller's structure has; the rest of the zeroed copy stays
    // zero.
    std::memcpy(&checked, desc, desc->dwSize);
    // The primary buffer's format and memory belong to the device, so a description that brings
    // its own is refused.
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
    } else {
        if (!desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
            return DSERR_INVALIDPARAM;
        const WAVEFORMATEX& format = *desc->lpwfxFormat;
        bool ok = IsPcmLayout(format, 6);
        if (format.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
            const auto& extensible = *reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(desc->lpwfxFormat);
            // cbSize is tested before the extension fields, so they are read only when the caller
            // says they are present.
            ok = ok && format.cbSize >= 22 && IsEqualGUID(extensible.SubFormat, KSDATAFORMAT_SUBTYPE_PCM) &&
                 extensible.Samples.wValidBitsPerSample == format.wBitsPerSample;
        } else {
            ok = ok && format.wFormatTag == WAVE_FORMAT_PCM;
        }
        // The order matters: a bad layout ends the test before the remainder, which would divide
        // by zero if nBlockAlign were 0.
        if (!ok || desc->dwBufferBytes % format.nBlockAlign != 0)
            return DSERR_BADFORMAT;
        if ((desc->dwFlags & DSBCAPS_CTRL3D) && format.nChannels != 1)
            return DSERR_INVALIDPARAM; // 3-D sounds are mono
    }
    // The buffer comes with one reference, which is handed to the caller.
    CSoundBuffer* buffer = nullptr;
    const HRESULT hr = CSoundBuffer::Create(this, checked, &buffer);
    if (FAILED(hr))
        return hr;
    *ppDSBuffer = buffer;
    return DS_OK;
}

STDMETHODIMP CSoundDevice::SetCooperativeLevel(HWND hwnd, DWORD dwLevel)
{
    // Any window serves: the level belongs to the application, not to one
    // of its windows.
    if (!hwnd || dwLevel < DSSCL_NORMAL || dwLevel > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    m_dwLevel = dwLevel;
    return DS_OK;
}

// Does no work beyond checking the level.
STDMETHODIMP CSoundDevice::Compact()
{
    return m_dwLevel >= DSSCL_PRIORITY ? DS_OK : DSERR_PRIOLEVELNEEDED;
}

// Succeeds with stereo when the registry has no usable value, so callers need not handle a missing
// setting.
STDMETHODIMP CSoundDevice::GetSpeakerConfig(LPDWORD pdwSpeakerConfig)
{
    if (!pdwSpeakerConfig)
        return DSERR_INVALIDPARAM;
    *pdwSpeakerConfig = DSSPEAKER_STEREO;
    HKEY key = nullptr;
    const std::string path = m_pConnection->Info().strDriverKey + "\\" + SPEAKER_KEY;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return DS_OK;
    // size goes in as the room available and comes back as the bytes stored; the type and size
    // tests keep out values that are not a full DWORD.
    DWORD value = 0, type = 0, size = sizeof value;
    if (RegQueryValueExA(key, SPEAKER_VALUE, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof value && DSSPEAKER_CONFIG(value) >= DSSPEAKER_HEADPHONE &&
        DSSPEAKER_CONFIG(value) <= DSSPEAKER_7POINT1)
        *pdwSpeakerConfig = value;
    RegCloseKey(key);
    return DS_OK;
}

STDMETHODIMP CSoundDevice::SetSpeakerConfig(DWORD dwSpeakerConfig)
{
    // The low byte is the configuration. Stereo (4) with an angle of 10 is 0x000A0004 and passes;
    // the same angle with another configuration is refused.
    const DWORD config = DSSPEAKER_CONFIG(dwSpeakerConfig);
    // Only the stereo set-up carries a geometry (an angle in the high word).
    if (config < DSSPEAKER_HEADPHONE || config > DSSPEAKER_7POINT1 || (dwSpeakerConfig & 0x0000FF00u) ||
        ((dwSpeakerConfig >> 16) && config != DSSPEAKER_STEREO))
        return DSERR_INVALIDPARAM;
    HKEY key = nullptr;
    const std::string path = m_pConnection->Info().strDriverKey + "\\" + SPEAKER_KEY;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return DSERR_GENERIC;
    const LONG status = RegSetValueExA(key, SPEAKER_VALUE, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwSpeakerConfig),
                                       sizeof dwSpeakerConfig);
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? DS_OK : DSERR_GENERIC;
}

// Serves SetFormat on primary buffers. The format is kept by the device, so each of its primary
// buffers reports the same one.
HRESULT CSoundDevice::SetPrimaryFormat(const WAVEFORMATEX* format)
{
    if (!format)
        return DSERR_INVALIDPARAM;
    // Normal level may not change the shared format, and neither may a device whose level was not
    // set.
    if (m_dwLevel < DSSCL_PRIORITY)
        return DSERR_PRIOLEVELNEEDED;
    if (!IsPcmLayout(*format, 6))
        return DSERR_BADFORMAT;
    size_t size = sizeof(WAVEFORMATEX);
    if (format->wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        tagWAVE_CAPS caps{};
        if (!m_pConnection->Caps(&caps) || !(caps.dwFlags & WAVE_CAPS_EXTENSIBLE_PRIMARY))
            return DSERR_BADFORMAT; // this device mixes to plain PCM only
        const auto& extensible = *reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(format);
        if (format->cbSize < 22 || !IsEqualGUID(extensible.SubFormat, KSDATAFORMAT_SUBTYPE_PCM))
            return DSERR_BADFORMAT;
        size = sizeof(WAVEFORMATEXTENSIBLE);
    } else if (format->wFormatTag != WAVE_FORMAT_PCM) {
        return DSERR_BADFORMAT;
    }
    const BYTE* bytes = reinterpret_cast<const BYTE*>(format);
    m_aPrimaryFormat.assign(bytes, bytes + size);
    // Makes cbSize agree with the bytes kept, 0 or 22, whatever the caller put there.
    reinterpret_cast<WAVEFORMATEX*>(m_aPrimaryFormat.data())->cbSize = static_cast<WORD>(size - sizeof(WAVEFORMATEX));
    return DS_OK;
}

D3DVECTOR CSoundDevice::Listener() const
{
    std::lock_guard lock(m_mutex);
    return m_Listener;
}

// An immediate move places the attached buffers again; a deferred one is only stored, and the last
// one before CommitDeferred wins.
void CSoundDevice::SetListener(const D3DVECTOR& position, bool bApply)
{
    std::vector<CSoundBuffer*> buffers;
    {
        std::lock_guard lock(m_mutex);
        if (!bApply) {
            m_PendingListener = position;
            m_bListenerPending = true;
            return;
        }
        m_Listener = position;
        buffers = m_apBuffers;
    }
    // Runs without the lock because Replace reaches Listener, which takes it.
    for (CSoundBuffer* buffer : buffers)
        buffer->Replace(false);
}

// Buffers are visited even if the listener has nothing pending, since each may hold deferred
// settings of its own.
void CSoundDevice::CommitDeferred()
{
    std::vector<CSoundBuffer*> buffers;
    {
        std::lock_guard lock(m_mutex);
        if (m_bListenerPending)
            m_Listener = m_PendingListener;
        // Cleared so that a later commit does not bring back an old position over a newer
        // immediate one.
        m_bListenerPending = false;
        buffers = m_apBuffers;
    }
    for (CSoundBuffer* buffer : buffers)
        buffer->Replace(true);
}

// The list holds no reference. The buffer already holds one on the device, and a second in the
// other direction would keep both alive for good.
void CSoundDevice::Attach(CSoundBuffer* buffer)
{
    std::lock_guard lock(m_mutex);
    m_apBuffers.push_back(buffer);
}

// Called from the buffer's destructor; a buffer that is not in the list is ignored.
void CSoundDevice::Detach(CSoundBuffer* buffer)
{
    std::lock_guard lock(m_mutex);
    m_apBuffers.erase(std::remove(m_apBuffers.begin(), m_apBuffers.end(), buffer), m_apBuffers.end());
}
