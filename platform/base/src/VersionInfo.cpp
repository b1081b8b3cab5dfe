// GetFileVersionInfoSizeA, GetFileVersionInfoA and VerQueryValueA over the
// version sections of our binaries.
#include "VersionResource.h"

#include <platform/elf.h>
#include <platform/path.h>
#include <winbase.h>

#include <cstring>

namespace {

// The file's version block, or nothing with the platform's last error set.
std::optional<std::vector<uint8_t>> LoadBlock(LPCSTR fileName)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    std::vector<uint8_t> section;
    switch (platform::elf::ReadSection(platform::path::ResolveHost(fileName), platform::VERSION_SECTION_NAME,
                                       section)) {
    case platform::elf::ElfReadStatus::FileNotFound:
        SetLastError(ERROR_FILE_NOT_FOUND);
        return std::nullopt;
    case platform::elf::ElfReadStatus::NotElf:
        SetLastError(ERROR_BAD_FORMAT);
        return std::nullopt;
    case platform::elf::ElfReadStatus::NoSection:
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        return std::nullopt;
    case platform::elf::ElfReadStatus::Ok:
        break;
    }
    const auto resource = platform::CVersionResource::FromSection(section);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return std::nullopt;
    }
    return resource->ToBlock();
}

} // namespace

extern "C" DWORD WINAPI GetFileVersionInfoSizeA(LPCSTR fileName, LPDWORD handle)
{
    if (handle)
        *handle = 0;
    const auto block = LoadBlock(fileName);
    return block ? static_cast<DWORD>(block->size()) : 0;
}

extern "C" BOOL WINAPI GetFileVersionInfoA(LPCSTR fileName, DWORD, DWORD size, LPVOID data)
{
    if (!data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto block = LoadBlock(fileName);
    if (!block)
        return FALSE;
    // A short buffer gets the block cut to its size; the copy's length field
    // says so, so lookups never read past it. Below the length field there
    // is nothing useful to copy.
    if (size < 2 * sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    const DWORD copied = std::min<DWORD>(size, static_cast<DWORD>(block->size()));
    memcpy(block->data() + sizeof(DWORD), &copied, sizeof copied);
    memcpy(data, block->data(), copied);
    return TRUE;
}

extern "C" BOOL WINAPI VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, PUINT length)
{
    if (platform::CVersionResource::Query(block, subBlock, buffer, length))
        return TRUE;
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return FALSE;
}
