/*
 * Finds a section by name in a 64-bit little-endian ELF image and copies out its bytes. The parser
 * sees the image only through a callback that reads a given range or fails, so the same code
 * serves a file on disk or any other source. It loads the section headers, then the name table,
 * and takes the first section whose name matches. Sizes and counts from the image are checked
 * against limits before memory is allocated for them.
 */
#include <platform/elf.h>

#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::elf {

namespace {

constexpr uint64_t MAX_SECTION_BYTES = 64u << 20;
constexpr uint64_t MAX_SECTION_COUNT = 1u << 16;

// Offsets in a damaged file may be anything: a sum that wraps is refused.
bool ReadAt(const ElfByteSource& source, uint64_t base, uint64_t offset, size_t length, void* out)
{
    uint64_t at;
    return !__builtin_add_overflow(base, offset, &at) && source(at, length, out);
}

bool ReadSectionHeader(const ElfByteSource& source, const Elf64_Ehdr& header, uint64_t index, Elf64_Shdr& out)
{
    return ReadAt(source, header.e_shoff, index * sizeof(Elf64_Shdr), sizeof out, &out);
}

// The name at `offset` of the section-name table, never past its end.
bool NameEquals(const std::vector<char>& names, uint32_t offset, std::string_view name)
{
    if (offset >= names.size() || names.size() - offset < name.size() + 1)
        return false;
    // Requiring the terminator stops a prefix from matching: ".text" must not find ".text.hot".
    // The size check above left room for that byte.
    return names[offset + name.size()] == '\0' && std::string_view(names.data() + offset, name.size()) == name;
}

} // namespace

// Contents is filled only with Ok; with every other status it is empty.
ElfReadStatus ReadSectionFrom(const ElfByteSource& source, std::string_view name, std::vector<uint8_t>& contents)
{
    contents.clear();
    Elf64_Ehdr header;
    if (!source(0, sizeof header, &header) || memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB)
        return ElfReadStatus::NotElf;
    if (header.e_shoff == 0)
        return ElfReadStatus::NoSection;
    if (header.e_shentsize != sizeof(Elf64_Shdr))
        return ElfReadStatus::NotElf;

    // Large files keep the section count and the name table's index in
    // section 0.
    uint64_t count = header.e_shnum;
    uint64_t namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Elf64_Shdr first;
        if (!ReadSectionHeader(source, header, 0, first))
            return ElfReadStatus::NotElf;
        if (count == 0)
            count = first.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.sh_link;
    }
    // An index is never below a count of 0, so an image without sections is refused here too. The
    // limit also keeps the header table at 65536 * 64 bytes, or 4 MiB.
    if (count > MAX_SECTION_COUNT || namesIndex >= count)
        return ElfReadStatus::NotElf;

    // The header table and the name table in one read each.
    std::vector<Elf64_Shdr> sections(count);
    if (!ReadAt(source, header.e_shoff, 0, count * sizeof(Elf64_Shdr), sections.data()))
        return ElfReadStatus::NotElf;
    const Elf64_Shdr& namesSection = sections[namesIndex];
    if (namesSection.sh_type != SHT_STRTAB || namesSection.sh_size > MAX_SECTION_BYTES)
        return ElfReadStatus::NotElf;
    std::vector<char> names(namesSection.sh_size);
    if (!source(namesSection.sh_offset, names.size(), names.data()))
        return ElfReadStatus::NotElf;

    for (const Elf64_Shdr& section : sections) {
        if (!NameEquals(names, section.sh_name, name))
            continue;
        // Such a section takes no space in the file, so its offset must not be read; the result is
        // Ok with empty contents.
        if (section.sh_type == SHT_NOBITS)
            return ElfReadStatus::Ok;
        if (section.sh_size > MAX_SECTION_BYTES)
            return ElfReadStatus::NotElf;
        contents.resize(section.sh_size);
        if (!source(section.sh_offset, contents.size(), contents.data())) {
            contents.clear();
            return ElfReadStatus::NotElf;
        }
        return ElfReadStatus::Ok;
    }
    return ElfReadStatus::NoSection;
}
ElfReadStatus ReadSection(const std::string& hostPath, std::string_view name, std::vector<uint8_t>& contents)
{
    contents.clear();
    const int file = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return ElfReadStatus::FileNotFound;
    struct stat info;
    if (fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(file);
        return ElfReadStatus::FileNotFound;
    }
    const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
    const ElfByteSource source = [file, fileSize](uint64_t offset, size_t length, void* out) {
        // Comparing the offset first keeps the subtraction from wrapping. For a file of 100 bytes,
        // offset 90 allows at most 10.
        if (offset > fileSize || fileSize - offset < length)
            return false;
        return pread(file, out, length, static_cast<off_t>(offset)) == static_cast<ssize_t>(length);
    };
    const ElfReadStatus status = ReadSectionFrom(source, name, contents);
    // The source captured the descriptor, so it may be closed only after the parser has returned.
    close(file);
    return status;
}

} // namespace platform::elf
