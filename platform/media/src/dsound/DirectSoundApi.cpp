// DirectSoundEnumerateA and DirectSoundCreate over the wave devices.
#include "CSoundDevice.h"

#include <dsound.h>

extern "C" HRESULT WINAPI DirectSoundEnumerateA(LPDSENUMCALLBACKA pDSEnumCallback, LPVOID pContext)
{
    // A callback that returns FALSE ends the enumeration early, and that still counts as success.
    // With no devices the callback is not called at all.
    if (!pDSEnumCallback)
        return DSERR_INVALIDPARAM;
    const auto devices = platform::media::WaveDevices(true);
    // The primary sound driver stands for the default device and has no GUID.
    if (devices.empty() || !pDSEnumCallback(nullptr, "Primary Sound Driver", "", pContext))
        return DS_OK;
    for (const auto& device : devices) {
        // The GUID lives on this stack frame, so a callback that wants to keep it must copy the
        // value.
        GUID guid = SoundDeviceGuid(device);
        if (!pDSEnumCallback(&guid, device.strName.c_str(), device.strDevicePath.c_str(), pContext))
            break;
    }
    return DS_OK;
}

extern "C" HRESULT WINAPI DirectSoundCreate(LPCGUID pcGuidDevice, LPDIRECTSOUND* ppDS, LPUNKNOWN pUnkOuter)
{
    if (!ppDS)
        return DSERR_INVALIDPARAM;
    *ppDS = nullptr;
    if (pUnkOuter)
        return DSERR_NOAGGREGATION;
    const auto devices = platform::media::WaveDevices(true);
    size_t index = 0;
    // No GUID or GUID_NULL leaves index 0, the default device. Otherwise the search runs to a
    // match or stops at devices.size(), so the check below catches both an unknown GUID and an
    // empty list.
    if (pcGuidDevice && !IsEqualGUID(*pcGuidDevice, GUID_NULL)) {
        while (index < devices.size() && !IsEqualGUID(SoundDeviceGuid(devices[index]), *pcGuidDevice))
            ++index;
    }
    if (index >= devices.size())
        return DSERR_NODRIVER;
    auto connection = platform::media::ConnectWaveDevice(index);
    if (!connection)
        return DSERR_NODRIVER;
    *ppDS = new CSoundDevice(std::move(connection), index);
    return DS_OK;
}
