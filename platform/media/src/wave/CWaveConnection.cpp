/*
 * Finds wave devices in the registry and carries requests to their drivers through
 * DeviceIoControl. WaveDevices caches the list, and ConnectWaveDevice turns an index into a
 * connection that its users share for as long as one of them holds it. The mixer topology, the
 * capabilities and the stream calls all go through Request, which stamps the device instance into
 * the block and joins block and data into one input buffer. One mutex guards the device table and
 * another, in each connection, the cached topology.
 */
#include "CWaveConnection.h"

#include <windows.h>
#include <winreg.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace platform::media {

namespace {

// Asks for the size first, then for the data. A value that is missing, unreadable or above 64 KiB
// comes back empty. Stored terminators stay in the result: SplitMultiString needs them, other
// callers cut them off through c_str().
std::string ReadString(HKEY key, const char* name, DWORD* pdwType = nullptr)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || size > 64 * 1024)
        return {};
    std::string text(size, '\0');
    if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
        return {};
    if (pdwType)
        *pdwType = type;
    // The second call reports the length really copied, which can be less than the first one
    // announced.
    text.resize(size);
    return text;
}

// Splits at the NULs and stops at the first empty string, which ends a multi-string: "A", NUL,
// "BC", NUL, NUL gives "A" and "BC". A last string without a terminator is still taken.
std::vector<std::string> SplitMultiString(const std::string& text)
{
    std::vector<std::string> strings;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\0', start);
        const std::string item = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (item.empty())
            break;
        strings.push_back(item);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return strings;
}

std::vector<tagWAVE_DEVICE_INFO> ReadDevices()
{
    std::vector<tagWAVE_DEVICE_INFO> devices;
    HKEY classKey = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, WAVE_REGISTRY_CLASS_KEY, 0, KEY_READ, &classKey) != ERROR_SUCCESS)
        return devices;
    std::vector<std::string> names;
    // Registry key names have at most 255 characters, so a name and its terminator fit.
    char name[256];
    for (DWORD index = 0;; ++index) {
        // Must be set again each round, because the call replaces it with the length of the name
        // found.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(classKey, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name, size);
    }
    // The position in this order becomes the device index. It compares text, so "0002" comes
    // before "0010", but "10" would come before "2".
    std::sort(names.begin(), names.end());
    for (const std::string& subkey : names) {
        HKEY key = nullptr;
        // A subkey that cannot be opened is left out; the remaining devices are still listed.
        if (RegOpenKeyExA(classKey, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        tagWAVE_DEVICE_INFO info;
        info.strName = ReadString(key, WAVE_REGISTRY_DRIVER_DESC).c_str();
        info.aHardwareIds = SplitMultiString(ReadString(key, WAVE_REGISTRY_HARDWARE_ID));
        info.strDevicePath = ReadString(key, WAVE_REGISTRY_DEVICE).c_str();
        DWORD type = 0;
        DWORD size = sizeof info.dwInstance;
        const bool hasInstance = RegQueryValueExA(key, WAVE_REGISTRY_INSTANCE, nullptr, &type,
                                                  reinterpret_cast<BYTE*>(&info.dwInstance), &size) == ERROR_SUCCESS &&
                                 type == REG_DWORD;
        // The subkey makes this path unique, which lets it serve as the key of the connection
        // table.
        info.strDriverKey = std::string(WAVE_REGISTRY_CLASS_KEY) + "\\" + subkey;
        RegCloseKey(key);
        // A media device without a wave interface is not one of ours to offer.
        if (hasInstance && !info.strDevicePath.empty())
            devices.push_back(std::move(info));
    }
    RegCloseKey(classKey);
    return devices;
}

// The mutex covers all the other fields. The connections are weak, so the table never keeps a
// device open by itself.
struct tagDEVICE_TABLE {
    std::mutex mutex;
    bool bRead = false;
    std::vector<tagWAVE_DEVICE_INFO> aDevices;
    std::map<std::string, std::weak_ptr<CWaveConnection>> connections; // by driver key
};

tagDEVICE_TABLE& Table()
{
    static tagDEVICE_TABLE table;
    return table;
}

} // namespace

// Returns a copy, so callers can use the list without the lock while another thread refreshes it.
// bRead is separate from the list so that an empty result is remembered too.
std::vector<tagWAVE_DEVICE_INFO> WaveDevices(bool refresh)
{
    tagDEVICE_TABLE& table = Table();
    std::lock_guard lock(table.mutex);
    if (!table.bRead || refresh) {
        table.aDevices = ReadDevices();
        table.bRead = true;
    }
    return table.aDevices;
}

std::shared_ptr<CWaveConnection> ConnectWaveDevice(size_t index)
{
    // Has to come before the lock below: WaveDevices takes the same mutex, which is not recursive,
    // and would deadlock under it.
    const std::vector<tagWAVE_DEVICE_INFO> devices = WaveDevices();
    if (index >= devices.size())
        return nullptr;
    const tagWAVE_DEVICE_INFO& info = devices[index];
    tagDEVICE_TABLE& table = Table();
    std::lock_guard lock(table.mutex);
    std::weak_ptr<CWaveConnection>& slot = table.connections[info.strDriverKey];
    // A refresh can leave the same driver key with another instance or path. The old connection is
    // then passed over and a new one takes the slot, while its present holders keep the old one.
    if (auto existing = slot.lock(); existing && existing->Info().dwInstance == info.dwInstance &&
                                     existing->Info().strDevicePath == info.strDevicePath)
        return existing;
    // Opened under the table lock, so two threads asking for one device cannot both open it. A
    // failure is not recorded, and the next call tries again.
    HANDLE device = CreateFileA(info.strDevicePath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return nullptr;
    auto connection = std::make_shared<CWaveConnection>(info, device);
    slot = connection;
    return connection;
}

CWaveConnection::CWaveConnection(tagWAVE_DEVICE_INFO info, HANDLE hDevice) : m_Info(std::move(info)), m_hDevice(hDevice)
{
}

// Runs when the last shared owner lets go; the handle belongs to the connection from construction
// on.
CWaveConnection::~CWaveConnection() { CloseHandle(m_hDevice); }

// The block must be at least one DWORD long, since its first word is overwritten in the caller's
// memory. The data follows the block without a gap, and an input larger than the buffer is refused
// before anything is sent.
DWORD CWaveConnection::Request(DWORD code, void* block, DWORD blockSize, const void* data, DWORD dataSize, void* out,
                               DWORD outSize, DWORD* pdwReturned)
{
    std::memcpy(block, &m_Info.dwInstance, sizeof(DWORD));
    BYTE buffer[sizeof(tagWAVE_OPEN_REQUEST) + WAVE_MAX_TRANSFER];
    if (blockSize + dataSize > sizeof buffer)
        return ERROR_INVALID_PARAMETER;
    std::memcpy(buffer, block, blockSize);
    if (dataSize)
        std::memcpy(buffer + blockSize, data, dataSize);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(m_hDevice, code, buffer, blockSize + dataSize, out, outSize, &returned, nullptr);
    if (pdwReturned)
        *pdwReturned = returned;
    // On failure the last error is read before another system call could replace it.
    return ok ? ERROR_SUCCESS : GetLastError();
}

// The pointer stays valid as long as the connection, because a topology once stored is never
// replaced. A failed read is not cached, so a later call asks the driver again.
const tagWAVE_MIXER_TOPOLOGY* CWaveConnection::Topology()
{
    std::lock_guard lock(m_mutex);
    if (m_bTopologyRead)
        return m_pTopology.get();
    std::vector<BYTE> reply(65536);
    tagWAVE_REQUEST request{};
    DWORD returned = 0;
    if (Request(IOCTL_WAVE_GET_TOPOLOGY, &request, sizeof request, nullptr, 0, reply.data(),
                static_cast<DWORD>(reply.size()), &returned) != ERROR_SUCCESS ||
        returned < sizeof(tagWAVE_TOPOLOGY))
        return nullptr;
    tagWAVE_TOPOLOGY header;
    std::memcpy(&header, reply.data(), sizeof header);
    // Summed in 64 bits so that large counts cannot wrap around. The sum must match the reply
    // exactly, which also keeps the copies below inside the bytes received.
    const uint64_t needed = sizeof header + uint64_t{header.cLines} * sizeof(tagWAVE_LINE) +
                            uint64_t{header.cControls} * sizeof(tagWAVE_CONTROL) +
                            uint64_t{header.cItems} * sizeof(tagWAVE_ITEM);
    if (needed != returned || header.cDestinations > header.cLines)
        return nullptr;
    auto topology = std::make_unique<tagWAVE_MIXER_TOPOLOGY>();
    topology->cDestinations = header.cDestinations;
    const BYTE* at = reply.data() + sizeof header;
    // Copies one array and moves on, so the calls must follow the reply's order: lines, controls,
    // items.
    auto take = [&at](auto& list, DWORD count) {
        list.resize(count);
        std::memcpy(list.data(), at, count * sizeof(list[0]));
        at += count * sizeof(list[0]);
    };
    take(topology->aLines, header.cLines);
    take(topology->aControls, header.cControls);
    take(topology->aItems, header.cItems);
    // Names come from a driver: make sure each ends inside its field.
    for (auto& line : topology->aLines) {
        line.szShortName[WAVE_SHORT_NAME_CHARS - 1] = '\0';
        line.szName[WAVE_NAME_CHARS - 1] = '\0';
    }
    for (auto& control : topology->aControls) {
        control.szShortName[WAVE_SHORT_NAME_CHARS - 1] = '\0';
        control.szName[WAVE_NAME_CHARS - 1] = '\0';
    }
    for (auto& item : topology->aItems)
        item.szName[WAVE_NAME_CHARS - 1] = '\0';
    m_pTopology = std::move(topology);
    m_bTopologyRead = true;
    return m_pTopology.get();
}

bool CWaveConnection::Caps(tagWAVE_CAPS* caps)
{
    tagWAVE_REQUEST request{};
    DWORD returned = 0;
    return Request(IOCTL_WAVE_GET_CAPS, &request, sizeof request, nullptr, 0, caps, sizeof *caps, &returned) ==
               ERROR_SUCCESS &&
           returned == sizeof *caps;
}

DWORD CWaveConnection::OpenStream(const tagWAVE_OPEN_REQUEST& open, DWORD* pdwStream)
{
    // A copy, because Request writes the instance into the block and the caller's request is
    // const.
    tagWAVE_OPEN_REQUEST request = open;
    DWORD returned = 0;
    const DWORD status =
        Request(IOCTL_WAVE_OPEN_STREAM, &request, sizeof request, nullptr, 0, pdwStream, sizeof(DWORD), &returned);
    if (status == ERROR_SUCCESS && returned != sizeof(DWORD))
        return ERROR_INVALID_DATA;
    return status;
}

DWORD CWaveConnection::StreamCall(DWORD code, DWORD stream, DWORD value)
{
    tagWAVE_STREAM_REQUEST request{0, stream, value};
    return Request(code, &request, sizeof request, nullptr, 0, nullptr, 0);
}

// With a limit of 4096, for instance, 10000 bytes would go as 4096, 4096 and 1808, the offset
// growing alongside. On an error *pdwTaken still counts what earlier transfers placed.
DWORD CWaveConnection::Write(DWORD stream, DWORD offset, const BYTE* data, DWORD size, DWORD* pdwTaken)
{
    *pdwTaken = 0;
    while (*pdwTaken < size) {
        const DWORD chunk = std::min<DWORD>(size - *pdwTaken, WAVE_MAX_TRANSFER);
        tagWAVE_STREAM_REQUEST request{0, stream, offset + *pdwTaken};
        // Starts at 0, so a reply that carries no count is taken as nothing accepted.
        DWORD accepted = 0;
        DWORD returned = 0;
        const DWORD status = Request(IOCTL_WAVE_WRITE, &request, sizeof request, data + *pdwTaken, chunk, &accepted,
                                     sizeof accepted, &returned);
        if (status != ERROR_SUCCESS)
            return status;
        *pdwTaken += std::min(accepted, chunk);
        if (accepted < chunk)
            break; // a FIFO that is full
    }
    return ERROR_SUCCESS;
}

// Reads in pieces of up to 65536 bytes: 150000 become 65536, 65536 and 18928. A short piece means
// the card has no more for now and is no error, so success with *pdwRead at 0 is possible.
DWORD CWaveConnection::Read(DWORD stream, BYTE* out, DWORD size, DWORD* pdwRead)
{
    *pdwRead = 0;
    while (*pdwRead < size) {
        const DWORD chunk = std::min<DWORD>(size - *pdwRead, 65536);
        tagWAVE_STREAM_REQUEST request{0, stream, 0};
        DWORD returned = 0;
        const DWORD status =
            Request(IOCTL_WAVE_READ, &request, sizeof request, nullptr, 0, out + *pdwRead, chunk, &returned);
        if (status != ERROR_SUCCESS)
            return status;
        *pdwRead += std::min(returned, chunk);
        if (returned < chunk)
            break;
    }
    return ERROR_SUCCESS;
}

DWORD CWaveConnection::State(DWORD stream, tagWAVE_STREAM_STATE* state)
{
    tagWAVE_STREAM_REQUEST request{0, stream, 0};
    DWORD returned = 0;
    const DWORD status = Request(IOCTL_WAVE_GET_STATE, &request, sizeof request, nullptr, 0, state, sizeof *state,
                                 &returned);
    // A reply of another size would leave the state partly filled, so it counts as a failure.
    if (status == ERROR_SUCCESS && returned != sizeof *state)
        return ERROR_INVALID_DATA;
    return status;
}

} // namespace platform::media
