// Device lists of the media class over the wave devices in the registry.
#include "CWaveConnection.h"

#include <platform/kernel_object.h>
#include <setupapi.h>
#include <winbase.h>

#include <cstring>
#include <string>

using platform::media::tagWAVE_DEVICE_INFO;

namespace {

// A snapshot of the devices taken when the set was made. The list does not change afterwards, so
// device numbers and pointers into it stay valid for as long as the set exists.
class CDeviceInfoSet final : public platform::KernelObject {
public:
    explicit CDeviceInfoSet(std::vector<tagWAVE_DEVICE_INFO> devices) : m_aDevices(std::move(devices)) {}
    const std::vector<tagWAVE_DEVICE_INFO>& Devices() const { return m_aDevices; }

private:
    std::vector<tagWAVE_DEVICE_INFO> m_aDevices;
};

// Device numbers in a set start at 1, so that 0 is never a device.
const tagWAVE_DEVICE_INFO* DeviceOf(HDEVINFO set, PSP_DEVINFO_DATA data, std::shared_ptr<CDeviceInfoSet>* holder)
{
    *holder = platform::LookupHandleAs<CDeviceInfoSet>(static_cast<HANDLE>(set));
    // The returned pointer leads into the set's own list, so the caller must keep holder while
    // using it. That reference keeps the set alive even if another thread destroys the handle
    // meanwhile.
    if (!*holder) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (!data || data->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return nullptr;
    }
    // Valid numbers run from 1 to the size of the set: in a set of three, 3 is the device at
    // position 2 and 4 is refused.
    if (data->DevInst == 0 || data->DevInst > (*holder)->Devices().size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return &(*holder)->Devices()[data->DevInst - 1];
}

std::string GuidText(REFGUID guid)
{
    // The text has 38 characters with its braces and dashes, 39 bytes with the terminator.
    char text[40];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.Data1, guid.Data2,
                  guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

} // namespace

extern "C" HDEVINFO WINAPI SetupDiGetClassDevsA(const GUID* ClassGuid, PCSTR, HWND, DWORD Flags)
{
    if ((!ClassGuid && !(Flags & DIGCF_ALLCLASSES)) || (Flags & DIGCF_DEVICEINTERFACE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::vector<tagWAVE_DEVICE_INFO> devices;
    // The flag is tested first because ClassGuid may be null when all classes are asked for.
    // Another class is not an error: it gives an empty set, whose enumeration ends at once with
    // ERROR_NO_MORE_ITEMS.
    if ((Flags & DIGCF_ALLCLASSES) || IsEqualGUID(*ClassGuid, GUID_DEVCLASS_MEDIA)) {
        const std::vector<tagWAVE_DEVICE_INFO> all = platform::media::WaveDevices(true);
        // The connection is tried with the position in the full list, which can differ from the
        // position in the set. If device 1 of 0, 1 and 2 does not answer, device 2 becomes the
        // second entry and gets DevInst 2.
        for (size_t i = 0; i < all.size(); ++i) {
            // Present: its driver answers now.
            if (!(Flags & DIGCF_PRESENT) || platform::media::ConnectWaveDevice(i))
                devices.push_back(all[i]);
        }
    }
    SetLastError(ERROR_SUCCESS);
    return platform::RegisterHandle(std::make_shared<CDeviceInfoSet>(std::move(devices)));
}

extern "C" BOOL WINAPI SetupDiEnumDeviceInfo(HDEVINFO DeviceInfoSet, DWORD MemberIndex, PSP_DEVINFO_DATA DeviceInfoData)
{
    const auto set = platform::LookupHandleAs<CDeviceInfoSet>(static_cast<HANDLE>(DeviceInfoSet));
    if (!set) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!DeviceInfoData || DeviceInfoData->cbSize != sizeof(SP_DEVINFO_DATA)) {
        SetLastError(ERROR_INVALID_USER_BUFFER);
        return FALSE;
    }
    if (MemberIndex >= set->Devices().size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return FALSE;
    }
    DeviceInfoData->ClassGuid = GUID_DEVCLASS_MEDIA;
    // Member 0 becomes device number 1; DeviceOf subtracts the 1 again.
    DeviceInfoData->DevInst = MemberIndex + 1;
    DeviceInfoData->Reserved = 0;
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" BOOL WINAPI SetupDiGetDeviceRegistryPropertyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData,
                                                         DWORD Property, PDWORD PropertyRegDataType,
                                                         PBYTE PropertyBuffer, DWORD PropertyBufferSize,
                                                         PDWORD RequiredSize)
{
    std::shared_ptr<CDeviceInfoSet> holder;
    const tagWAVE_DEVICE_INFO* device = DeviceOf(DeviceInfoSet, DeviceInfoData, &holder);
    if (!device)
        return FALSE;
    std::string value;
    DWORD type = REG_SZ;
    switch (Property) {
    case SPDRP_HARDWAREID:
        type = REG_MULTI_SZ;
        // Each identifier brings its own terminator, and the one added after the switch ends the
        // list: "A" and "BC" take 2 + 3 + 1 = 6 bytes.
        for (const std::string& id : device->aHardwareIds)
            value += id + '\0';
        break;
    case SPDRP_DEVICEDESC:
    case SPDRP_FRIENDLYNAME:
        value = device->strName;
        break;
    case SPDRP_CLASS:
        value = "MEDIA";
        break;
    case SPDRP_CLASSGUID:
        value = GuidText(GUID_DEVCLASS_MEDIA);
        break;
    case SPDRP_DRIVER:
        // Keeps the last two parts of the key path: A\B\C\D gives C\D. The inner search finds the
        // last backslash, the outer one the backslash before it. With a single backslash, as in
        // A\B, the outer search fails and npos + 1 is 0, so the whole path is returned.
        value = device->strDriverKey.substr(device->strDriverKey.rfind('\\', device->strDriverKey.rfind('\\') - 1) + 1);
        break;
    default:
        SetLastError(ERROR_INVALID_DATA); // the device has no such property
        return FALSE;
    }
    value += '\0'; // a string's terminator, or the empty string that ends a list
    const DWORD size = static_cast<DWORD>(value.size());
    // Size and type are reported before the buffer is judged, so a caller can ask with a null
    // buffer, allocate and call again. "MEDIA" needs 6 bytes. A buffer that is too small receives
    // nothing.
    if (RequiredSize)
        *RequiredSize = size;
    if (PropertyRegDataType)
        *PropertyRegDataType = type;
    if (!PropertyBuffer || PropertyBufferSize < size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(PropertyBuffer, value.data(), size);
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

extern "C" HKEY WINAPI SetupDiCreateDevRegKeyA(HDEVINFO DeviceInfoSet, PSP_DEVINFO_DATA DeviceInfoData, DWORD Scope,
                                               DWORD HwProfile, DWORD KeyType, HINF InfHandle, PCSTR)
{
    // Failure is INVALID_HANDLE_VALUE, not null, so callers must compare with that.
    HKEY failed = static_cast<HKEY>(INVALID_HANDLE_VALUE);
    std::shared_ptr<CDeviceInfoSet> holder;
    const tagWAVE_DEVICE_INFO* device = DeviceOf(DeviceInfoSet, DeviceInfoData, &holder);
    if (!device)
        return failed;
    // Only the device's global driver key is supported, without an INF to run on it.
    if (Scope != DICS_FLAG_GLOBAL || HwProfile != 0 || KeyType != DIREG_DRV || InfHandle) {
        SetLastError(ERROR_INVALID_FLAGS);
        return failed;
    }
    HKEY key = nullptr;
    // Opens the key if it exists and creates it otherwise. The caller owns the returned key and
    // closes it with RegCloseKey.
    const LONG status = RegCreateKeyExA(HKEY_LOCAL_MACHINE, device->strDriverKey.c_str(), 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS) {
        // Registry functions return their error instead of setting the last error, so it is passed
        // on here.
        SetLastError(static_cast<DWORD>(status));
        return failed;
    }
    SetLastError(ERROR_SUCCESS);
    return key;
}

extern "C" BOOL WINAPI SetupDiDestroyDeviceInfoList(HDEVINFO DeviceInfoSet)
{
    // Checked by type, so that a handle of another kind is not released through this call.
    if (!platform::LookupHandleAs<CDeviceInfoSet>(static_cast<HANDLE>(DeviceInfoSet))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    platform::ReleaseHandle(static_cast<HANDLE>(DeviceInfoSet));
    return TRUE;
}
