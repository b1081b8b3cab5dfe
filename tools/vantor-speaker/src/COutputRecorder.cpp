/*
 * Finds a wave device through the registry, opens a capture stream on it and gathers the samples
 * in memory until they are written as a WAV file. Start must succeed before Poll or Finish, since
 * both use the device handle, instance and stream it stores. Each Poll drains what the card has
 * ready onto the end of m_aSamples, and Finish polls once more, stops the stream and builds the
 * file from all of it. The destructor closes the stream and the handle.
 */
#include "COutputRecorder.h"

#include <platform/atomic_file.h>
#include <platform/wave_driver.h>
#include <windows.h>
#include <winreg.h>

#include <cstring>

namespace {

// Emits the low byte first whatever the host's byte order: the value 6 in two bytes becomes 06 00.
void PutLe(std::string* out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The device path and instance of the first wave device whose friendly
// name holds `name`.
bool FindDevice(const std::string& name, std::string* path, DWORD* instance)
{
    HKEY classKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, WAVE_REGISTRY_CLASS_KEY, 0, KEY_READ, &classKey) != ERROR_SUCCESS)
        return false;
    bool found = false;
    char subkey[64];
    for (DWORD index = 0; !found; ++index) {
        // RegEnumKeyExA takes the buffer size here and overwrites it with the name's length, so it
        // has to be set again for each subkey.
        DWORD length = sizeof subkey;
        // Any failure ends the search, running out of subkeys being the usual one.
        if (RegEnumKeyExA(classKey, index, subkey, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY key = nullptr;
        if (RegOpenKeyExA(classKey, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        char text[256] = {};
        // The last byte is held back from the query. As the buffer starts zeroed, the text stays
        // terminated even if the registry value was stored without its null.
        DWORD size = sizeof text - 1;
        const bool named = RegQueryValueExA(key, WAVE_REGISTRY_DRIVER_DESC, nullptr, nullptr,
                                            reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
                           std::strstr(text, name.c_str());
        char device[256] = {};
        size = sizeof device - 1;
        DWORD value = 0, valueSize = sizeof value;
        // All three values must be readable before the device counts as found. A match that lacks
        // its path or instance is passed over and the search goes on.
        found = named &&
                RegQueryValueExA(key, WAVE_REGISTRY_DEVICE, nullptr, nullptr, reinterpret_cast<BYTE*>(device), &size) ==
                    ERROR_SUCCESS &&
                RegQueryValueExA(key, WAVE_REGISTRY_INSTANCE, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                 &valueSize) == ERROR_SUCCESS;
        if (found) {
            *path = device;
            *instance = value;
        }
        RegCloseKey(key);
    }
    RegCloseKey(classKey);
    return found;
}

} // namespace

COutputRecorder::~COutputRecorder()
{
    // The stream is closed first because Call sends its request through m_hDevice.
    if (m_dwStream)
        Call(IOCTL_WAVE_CLOSE_STREAM);
    if (m_hDevice)
        CloseHandle(m_hDevice);
}

DWORD COutputRecorder::Call(DWORD code, DWORD value)
{
    tagWAVE_STREAM_REQUEST request{m_dwInstance, m_dwStream, value};
    DWORD returned = 0;
    return DeviceIoControl(m_hDevice, code, &request, sizeof request, nullptr, 0, &returned, nullptr) ? ERROR_SUCCESS
                                                                                                     : GetLastError();
}

bool COutputRecorder::Start(const std::string& device, std::string* error)
{
    std::string path;
    if (!FindDevice(device, &path, &m_dwInstance)) {
        *error = "no wave device named \"" + device + "\" in the registry";
        return false;
    }
    m_hDevice = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                            nullptr);
    if (m_hDevice == INVALID_HANDLE_VALUE) {
        // CreateFileA reports failure as INVALID_HANDLE_VALUE, which is not null; the destructor
        // tests for null and would otherwise close it.
        m_hDevice = nullptr;
        *error = "the card does not answer at " + path;
        return false;
    }
    const tagWAVE_OPEN_REQUEST open{m_dwInstance, WAVE_STREAM_CAPTURE_OUTPUTS, CHANNELS, RATE, 0, 0};
    DWORD returned = 0;
    // Short-circuit order matters: the stream number must have come back whole before Call can use
    // it to start the capture.
    if (!DeviceIoControl(m_hDevice, IOCTL_WAVE_OPEN_STREAM, const_cast<tagWAVE_OPEN_REQUEST*>(&open), sizeof open,
                         &m_dwStream, sizeof m_dwStream, &returned, nullptr) ||
        returned != sizeof m_dwStream || Call(IOCTL_WAVE_PLAY) != ERROR_SUCCESS) {
        m_dwStream = 0;
        *error = "the card cannot record its outputs";
        return false;
    }
    return true;
}

bool COutputRecorder::Poll(std::string* error)
{
    // Room for 4096 frames of six samples, 49152 bytes, or about 85 ms at 48 kHz per read.
    std::vector<int16_t> chunk(CHANNELS * 4096);
    for (;;) {
        tagWAVE_STREAM_REQUEST request{m_dwInstance, m_dwStream, 0};
        DWORD returned = 0;
        if (!DeviceIoControl(m_hDevice, IOCTL_WAVE_READ, &request, sizeof request, chunk.data(),
                             static_cast<DWORD>(chunk.size() * 2), &returned, nullptr)) {
            *error = "the card stopped recording";
            return false;
        }
        // The driver counts bytes, the vector samples of two bytes. A completely filled chunk may
        // have left more behind, so the loop reads again; a shorter one, even of 0 bytes, means
        // the card is drained.
        m_aSamples.insert(m_aSamples.end(), chunk.begin(), chunk.begin() + returned / 2);
        if (returned < chunk.size() * 2)
            return true;
    }
}

bool COutputRecorder::Finish(const std::string& path, std::string* error)
{
    // The last poll comes before the stop, to take in what was captured since the previous one.
    if (!Poll(error))
        return false;
    Call(IOCTL_WAVE_STOP);
    std::string file = "RIFF";
    const uint32_t bytes = static_cast<uint32_t>(m_aSamples.size() * 2);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data header make 36.
    PutLe(&file, 36 + bytes, 4);
    file += "WAVEfmt ";
    PutLe(&file, 16, 4);
    PutLe(&file, 1, 2);
    PutLe(&file, CHANNELS, 2);
    PutLe(&file, RATE, 4);
    // Bytes per second, 48000 * 6 * 2 = 576000; the next field is the size of one frame, 12 bytes.
    PutLe(&file, RATE * CHANNELS * 2, 4);
    PutLe(&file, CHANNELS * 2, 2);
    PutLe(&file, 16, 2);
    file += "data";
    PutLe(&file, bytes, 4);
    file.append(reinterpret_cast<const char*>(m_aSamples.data()), bytes);
    // Zero is success; any other result is an error number that strerror can put into words.
    if (const int failure = platform::files::WriteWholeFile(path, file)) {
        *error = "cannot write " + path + ": " + std::strerror(failure);
        return false;
    }
    return true;
}
