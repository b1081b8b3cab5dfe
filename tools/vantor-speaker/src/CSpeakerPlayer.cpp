/*
 * Loads a WAV file, mixes it to one channel and loops it from a single DirectSound buffer whose
 * channel mask picks the speaker. Start reads the file before it looks for the device, so a bad
 * file is reported without touching DirectSound. The device and buffer pointers are the only
 * lasting state. Stop releases them and sets them to null; it runs at the beginning of Start, on a
 * DirectSound failure and in the destructor.
 */
#include "CSpeakerPlayer.h"

#include <mmsystem.h>
#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// Carries the wanted name into the enumeration callback and the GUID back out of it.
struct tagDEVICE_SEARCH {
    const std::string* pName;
    GUID Guid = GUID_NULL;
    bool bFound = false;
};

// DirectSoundEnumerateA calls this for each device. The default device's entry comes with a null
// GUID and is skipped. Since TRUE keeps the enumeration going, the last of several matching
// devices is the one used.
BOOL CALLBACK MatchDevice(LPGUID guid, LPCSTR description, LPCSTR, LPVOID context)
{
    auto* search = static_cast<tagDEVICE_SEARCH*>(context);
    if (guid && std::strstr(description, search->pName->c_str())) {
        search->Guid = *guid;
        search->bFound = true;
    }
    return TRUE;
}

// The file's sound as mono 16-bit samples; false with a message.
bool ReadMono(const std::string& path, std::vector<int16_t>* samples, DWORD* rate, std::string* error)
{
    HMMIO file = mmioOpenA(const_cast<LPSTR>(path.c_str()), nullptr, MMIO_ALLOCBUF | MMIO_READ);
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    MMCKINFO riff{}, chunk{};
    WAVEFORMATEX format{};
    std::vector<BYTE> data;
    // From here each step runs only if those before it succeeded, so the file is closed in one
    // place whatever went wrong.
    bool ok = mmioDescend(file, &riff, nullptr, 0) == 0 && riff.ckid == FOURCC_RIFF &&
              riff.fccType == mmioFOURCC('W', 'A', 'V', 'E');
    chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    // Only the 16 bytes shared by all format chunks are read. A longer chunk is accepted, and
    // ascending skips its remainder.
    ok = ok && mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == 0 && chunk.cksize >= 16 &&
         mmioRead(file, reinterpret_cast<HPSTR>(&format), 16) == 16 && mmioAscend(file, &chunk, 0) == 0;
    // The block size must agree with channels and bits, for instance 4 for 16-bit stereo, because
    // the mixing loop uses it as its stride. At least one channel is needed as the sum is divided
    // by the count.
    ok = ok && format.wFormatTag == WAVE_FORMAT_PCM && (format.wBitsPerSample == 8 || format.wBitsPerSample == 16) &&
         format.nChannels >= 1 && format.nBlockAlign == format.nChannels * format.wBitsPerSample / 8;
    chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    // Goes back to the first chunk after the "WAVE" tag, so the data chunk is found even when it
    // precedes the format chunk.
    ok = ok && mmioSeek(file, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET) >= 0 &&
         mmioDescend(file, &chunk, &riff, MMIO_FINDCHUNK) == 0;
    if (ok) {
        data.resize(chunk.cksize);
        const LONG read = mmioRead(file, reinterpret_cast<HPSTR>(data.data()), static_cast<LONG>(data.size()));
        // A file cut short holds less than its chunk header promises; only the bytes really read
        // are kept.
        data.resize(read > 0 ? static_cast<size_t>(read) : 0);
    }
    mmioClose(file, 0);
    if (!ok || data.size() < format.nBlockAlign) {
        *error = path + " is no 8 or 16-bit PCM WAVE file with sound in it";
        return false;
    }
    // An incomplete last frame is dropped: 10 bytes of 4-byte frames give 2 frames.
    const size_t frames = data.size() / format.nBlockAlign;
    samples->assign(frames, 0);
    for (size_t frame = 0; frame < frames; ++frame) {
        // Wider than a sample, so that two channels at 30000 add up to 60000 and average to 30000
        // without overflow.
        long sum = 0;
        for (WORD channel = 0; channel < format.nChannels; ++channel) {
            const BYTE* at = data.data() + frame * format.nBlockAlign + channel * format.wBitsPerSample / 8;
            int16_t value = 0;
            // 8-bit WAV samples are unsigned around 128: 128 becomes 0, 0 becomes -32768 and 255
            // becomes 32512.
            if (format.wBitsPerSample == 8)
                value = static_cast<int16_t>((at[0] - 128) * 256);
            else
                std::memcpy(&value, at, 2);
            sum += value;
        }
        (*samples)[frame] = static_cast<int16_t>(sum / format.nChannels);
    }
    *rate = format.nSamplesPerSec;
    return true;
}

} // namespace

CSpeakerPlayer::~CSpeakerPlayer() { Stop(); }

bool CSpeakerPlayer::Start(const std::string& device, const std::string& file, DWORD mask, std::string* error)
{
    // Anything still playing is stopped first, even if this start then fails.
    Stop();
    std::vector<int16_t> samples;
    DWORD rate = 0;
    if (!ReadMono(file, &samples, &rate, error))
        return false;
    tagDEVICE_SEARCH search{&device};
    DirectSoundEnumerateA(MatchDevice, &search);
    if (!search.bFound) {
        *error = "no sound device named \"" + device + "\"";
        return false;
    }
    WAVEFORMATEXTENSIBLE format{};
    // One 16-bit channel: rate * 2 bytes per second and 2 bytes per frame. The final 22 is the
    // size of the extensible part that follows the basic format.
    format.Format = {WAVE_FORMAT_EXTENSIBLE, 1, rate, rate * 2, 2, 16, 22};
    format.Samples.wValidBitsPerSample = 16;
    format.dwChannelMask = mask;
    format.SubFormat = KSDATAFORMAT_SUBTYPE_PCM;
    const DWORD bytes = static_cast<DWORD>(samples.size() * 2);
    // DSBCAPS_GLOBALFOCUS keeps the sound audible while another program's window has the focus.
    DSBUFFERDESC desc{sizeof desc, DSBCAPS_LOCSOFTWARE | DSBCAPS_GLOBALFOCUS, bytes, 0, &format.Format, GUID_NULL};
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    // Each later step runs only while hr is a success, so the first failing code is the one
    // reported.
    HRESULT hr = DirectSoundCreate(&search.Guid, &m_pSound, nullptr);
    if (SUCCEEDED(hr))
        hr = m_pSound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY);
    if (SUCCEEDED(hr))
        hr = m_pSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr);
    // The lock covers the whole buffer from offset 0 and so does not wrap; all samples go into the
    // first region.
    if (SUCCEEDED(hr))
        hr = m_pBuffer->Lock(0, bytes, &first, &firstBytes, &second, &secondBytes, 0);
    if (SUCCEEDED(hr)) {
        std::memcpy(first, samples.data(), firstBytes);
        hr = m_pBuffer->Unlock(first, firstBytes, second, secondBytes);
    }
    if (SUCCEEDED(hr))
        hr = m_pBuffer->Play(0, 0, DSBPLAY_LOOPING);
    if (FAILED(hr)) {
        char text[64];
        std::snprintf(text, sizeof text, "DirectSound refused the sound (0x%08X)", static_cast<unsigned>(hr));
        *error = text;
        // Releases whatever had been created before the failing step.
        Stop();
        return false;
    }
    return true;
}

void CSpeakerPlayer::Stop()
{
    // The buffer goes before the device that made it. Nulling both pointers makes a repeated call
    // do nothing.
    if (m_pBuffer) {
        m_pBuffer->Stop();
        m_pBuffer->Release();
    }
    m_pBuffer = nullptr;
    if (m_pSound)
        m_pSound->Release();
    m_pSound = nullptr;
}
