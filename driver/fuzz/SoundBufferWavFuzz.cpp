// Hostile WAVE files into DirectSound buffers on the embedded card, as the
// speaker test loads them: the file read through mmio, a secondary buffer
// made with the file's own format and size, filled through Lock and
// played. Whatever the file says, the device refuses it with an error or
// plays it; it never reads or writes past the buffer.
#include "MmioWaveReader.h"

#include <driver/EmbeddedDriver.h>
#include <dsound.h>
#include <platform/clock.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

IDirectSound* Sound()
{
    static IDirectSound* sound = [] {
        platform::clock::UseVirtual(0);
        driver::ConfigureEmbeddedDriver(driver::CDriverConfig::Default(), false);
        HANDLE card = CreateFileA("\\\\.\\VantorMixer0", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        (void)card; // kept open: the card lives for the whole run
        IDirectSound* created = nullptr;
        if (FAILED(DirectSoundCreate(nullptr, &created, nullptr)) ||
            FAILED(created->SetCooperativeLevel(reinterpret_cast<HWND>(1), DSSCL_PRIORITY)))
            __builtin_trap();
        return created;
    }();
    return sound;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = media_test::WriteFuzzFile("sound-buffer-fuzz", data, size);
    if (path.empty())
        return 0;
    media_test::CMmioWaveReader reader;
    if (!reader.Open(path.c_str()))
        return 0;
    const DWORD bytes = std::min<DWORD>(reader.DataLeft(), 1u << 20);
    DSBUFFERDESC desc{sizeof desc, DSBCAPS_LOCSOFTWARE | DSBCAPS_STICKYFOCUS, bytes, 0,
                      const_cast<WAVEFORMATEX*>(reader.Format()), GUID_NULL};
    if (reader.Format()->nChannels == 1 && (size & 1))
        desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRL3D;
    IDirectSoundBuffer* buffer = nullptr;
    if (FAILED(Sound()->CreateSoundBuffer(&desc, &buffer, nullptr)))
        return 0;
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (SUCCEEDED(buffer->Lock(0, bytes, &first, &firstBytes, &second, &secondBytes, 0))) {
        if (firstBytes != bytes)
            __builtin_trap();
        UINT read = 0;
        reader.Read(firstBytes, static_cast<BYTE*>(first), &read);
        if (read > firstBytes)
            __builtin_trap();
        buffer->Unlock(first, firstBytes, second, secondBytes);
    }
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    platform::clock::Advance(5000);
    DWORD status = 0;
    buffer->GetStatus(&status);
    buffer->Release();
    return 0;
}
