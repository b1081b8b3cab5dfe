// The platform's side of the wave-driver interface: the wave devices the
// registry names (in its order) and a connection to one of them, through
// which the mixer API, DirectSound and the device filters send their
// requests.
#pragma once

#include <platform/wave_driver.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::media {

struct tagWAVE_DEVICE_INFO {
    std::string strName;                  // friendly name
    std::vector<std::string> aHardwareIds;
    std::string strDevicePath;            // "\\.\NAME"
    DWORD dwInstance = 0;
    std::string strDriverKey;             // below HKEY_LOCAL_MACHINE
};

// The mixer topology of a device, as its driver describes it.
struct tagWAVE_MIXER_TOPOLOGY {
    DWORD cDestinations = 0;
    std::vector<tagWAVE_LINE> aLines;
    std::vector<tagWAVE_CONTROL> aControls;
    std::vector<tagWAVE_ITEM> aItems;
};

class CWaveConnection {
public:
    CWaveConnection(tagWAVE_DEVICE_INFO info, HANDLE hDevice);
    ~CWaveConnection();
    CWaveConnection(const CWaveConnection&) = delete;
    CWaveConnection& operator=(const CWaveConnection&) = delete;

    const tagWAVE_DEVICE_INFO& Info() const { return m_Info; }

    // One request; the block's word 0 is filled with the instance. Returns
    // 0 or the driver's status.
    DWORD Request(DWORD code, void* block, DWORD blockSize, const void* data, DWORD dataSize, void* out,
                  DWORD outSize, DWORD* pdwReturned = nullptr);
    // Read once per connection: a driver's topology does not change while
    // it runs.
    const tagWAVE_MIXER_TOPOLOGY* Topology();
    bool Caps(tagWAVE_CAPS* caps);

    // --- Streams ---
    // 0 or a status; *pdwStream the new stream.
    DWORD OpenStream(const tagWAVE_OPEN_REQUEST& open, DWORD* pdwStream);
    DWORD StreamCall(DWORD code, DWORD stream, DWORD value = 0);
    // Writes all of `size` bytes that fit (cut into transfers); *pdwTaken.
    DWORD Write(DWORD stream, DWORD offset, const BYTE* data, DWORD size, DWORD* pdwTaken);
    DWORD Read(DWORD stream, BYTE* out, DWORD size, DWORD* pdwRead);
    DWORD State(DWORD stream, tagWAVE_STREAM_STATE* state);

private:
    tagWAVE_DEVICE_INFO m_Info;
    HANDLE m_hDevice;
    std::mutex m_mutex;
    bool m_bTopologyRead = false;
    std::unique_ptr<tagWAVE_MIXER_TOPOLOGY> m_pTopology;
};

// The wave devices in the registry's order; read again when `refresh`.
std::vector<tagWAVE_DEVICE_INFO> WaveDevices(bool refresh = false);

// A shared connection to device `index` of WaveDevices(), opened on first
// use; nullptr when there is no such device or it does not answer.
std::shared_ptr<CWaveConnection> ConnectWaveDevice(size_t index);

} // namespace platform::media
