#include "CResourceWriter.h"

#include <platform/resource_format.h>

#include <cstdio>
#include <cstring>

namespace vantor_rc {

std::vector<uint8_t> EncodeRecords(const std::vector<CResource>& resources)
{
    std::vector<uint8_t> section;
    for (const CResource& resource : resources) {
        platform::rsrc::tagRESOURCE_RECORD record{};
        record.m_nMagic = platform::rsrc::RECORD_MAGIC;
        record.m_nTypeId = resource.m_nTypeId;
        record.m_nNameId = resource.m_nNameId;
        record.m_nLanguage = resource.m_nLanguage;
        record.m_nNameLength = static_cast<uint8_t>(resource.m_nNameId ? 0 : resource.m_strName.size());
        record.m_nDataSize = static_cast<uint32_t>(resource.m_data.size());
        const size_t dataStart = (sizeof(record) + record.m_nNameLength + 3) / 4 * 4;
        record.m_nRecordSize = static_cast<uint32_t>((dataStart + resource.m_data.size() + 7) / 8 * 8);
        const size_t start = section.size();
        section.resize(start + record.m_nRecordSize, 0);
        std::memcpy(section.data() + start, &record, sizeof(record));
        if (record.m_nNameLength)
            std::memcpy(section.data() + start + sizeof(record), resource.m_strName.data(), record.m_nNameLength);
        if (!resource.m_data.empty())
            std::memcpy(section.data() + start + dataStart, resource.m_data.data(), resource.m_data.size());
    }
    return section;
}

std::string SourceFor(const std::vector<uint8_t>& section, const std::string& symbol)
{
    std::string source = "// Resources compiled by vantor-rc; do not edit.\n";
    source += "__attribute__((section(\"" + std::string(platform::rsrc::SECTION_NAME) + "\"), used, aligned(8)))\n";
    source += "static const unsigned char " + symbol + "[] = {";
    char number[8];
    for (size_t i = 0; i < section.size(); ++i) {
        if (i % 16 == 0)
            source += "\n   ";
        std::snprintf(number, sizeof(number), " %u,", section[i]);
        source += number;
    }
    if (section.empty())
        source += "0";
    source += "\n};\n";
    return source;
}

} // namespace vantor_rc
