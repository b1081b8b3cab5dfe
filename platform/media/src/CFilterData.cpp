/*
 * Turns a filter's registration into one flat byte block and back. Serialize writes a header, then
 * for each pin a fixed record, its two names and its pairs of type GUIDs; Parse walks the same
 * order through CReader. The layout carries no offsets, so a change to the order or sizes on one
 * side needs the same change on the other. Both sides apply the same limits on pins, types and
 * name lengths.
 */
#include <platform/CFilterData.h>

#include <cstring>

namespace {

// A null pointer counts as length 0, so missing pin names are stored as empty ones.
size_t WideLength(const WCHAR* text)
{
    size_t length = 0;
    while (text && text[length] != 0)
        ++length;
    return length;
}

void Append(std::vector<BYTE>* data, const void* bytes, size_t size)
{
    const auto* begin = static_cast<const BYTE*>(bytes);
    data->insert(data->end(), begin, begin + size);
}

// Reads forward through a byte range; every read checks what is left.
class CReader {
public:
    CReader(const BYTE* data, size_t size) : m_pData(data), m_cbLeft(size) {}

    bool Read(void* out, size_t size)
    {
        // Compared with what is left before anything moves, so a failed read changes neither the
        // output nor the position.
        if (size > m_cbLeft)
            return false;
        std::memcpy(out, m_pData, size);
        m_pData += size;
        m_cbLeft -= size;
        return true;
    }
    bool ReadWide(size_t units, std::u16string* text)
    {
        // The count comes from the data: bounding it first keeps the resize small and the
        // multiplication below from overflowing.
        if (units > FILTER_DATA_MAX_NAME)
            return false;
        text->resize(units);
        return units == 0 || Read(text->data(), units * sizeof(WCHAR));
    }
    bool AtEnd() const { return m_cbLeft == 0; }

private:
    const BYTE* m_pData;
    size_t m_cbLeft;
};

} // namespace

// The bytes are usable only on true; a pin over a limit ends the loop with earlier records already
// in the vector.
bool CFilterData::Serialize(const REGFILTER2& filter, std::vector<BYTE>* data)
{
    data->clear();
    if (filter.cPins > FILTER_DATA_MAX_PINS || (filter.cPins != 0 && !filter.rgPins))
        return false;
    const tagFILTER_DATA_HEADER header = {FILTER_DATA_VERSION, filter.dwMerit, filter.cPins, 0};
    Append(data, &header, sizeof header);
    for (ULONG i = 0; i < filter.cPins; ++i) {
        const REGFILTERPINS& pin = filter.rgPins[i];
        const size_t nameLength = WideLength(pin.strName);
        const size_t connectsLength = WideLength(pin.strConnectsToPin);
        if (nameLength > FILTER_DATA_MAX_NAME || connectsLength > FILTER_DATA_MAX_NAME ||
            pin.nMediaTypes > FILTER_DATA_MAX_TYPES || (pin.nMediaTypes != 0 && !pin.lpMediaType))
            return false;
        tagFILTER_DATA_PIN record{};
        record.dwFlags = (pin.bRendered ? FILTER_PIN_RENDERED : 0) | (pin.bOutput ? FILTER_PIN_OUTPUT : 0) |
                         (pin.bZero ? FILTER_PIN_ZERO : 0) | (pin.bMany ? FILTER_PIN_MANY : 0);
        record.cTypes = pin.nMediaTypes;
        record.clsConnectsToFilter = pin.clsConnectsToFilter ? *pin.clsConnectsToFilter : GUID_NULL;
        record.cchName = static_cast<DWORD>(nameLength);
        record.cchConnectsToPin = static_cast<DWORD>(connectsLength);
        Append(data, &record, sizeof record);
        // Names go without a terminator, as their lengths are in the record: "In" takes 4 bytes.
        Append(data, pin.strName, nameLength * sizeof(WCHAR));
        Append(data, pin.strConnectsToPin, connectsLength * sizeof(WCHAR));
        for (UINT t = 0; t < pin.nMediaTypes; ++t) {
            const GUID major = pin.lpMediaType[t].clsMajorType ? *pin.lpMediaType[t].clsMajorType : GUID_NULL;
            const GUID minor = pin.lpMediaType[t].clsMinorType ? *pin.lpMediaType[t].clsMinorType : GUID_NULL;
            Append(data, &major, sizeof major);
            Append(data, &minor, sizeof minor);
        }
    }
    return true;
}

bool CFilterData::Parse(const BYTE* data, size_t size, tagREGISTERED_FILTER* filter)
{
    if (!data || !filter)
        return false;
    CReader reader(data, size);
    tagFILTER_DATA_HEADER header{};
    if (!reader.Read(&header, sizeof header) || header.dwVersion != FILTER_DATA_VERSION ||
        header.cPins > FILTER_DATA_MAX_PINS)
        return false;
    // Built aside and moved into filter after the last check, so a block that fails leaves the
    // caller's dwMerit and pins untouched.
    std::vector<tagREGISTERED_PIN> pins(header.cPins);
    for (tagREGISTERED_PIN& pin : pins) {
        tagFILTER_DATA_PIN record{};
        if (!reader.Read(&record, sizeof record) || record.cTypes > FILTER_DATA_MAX_TYPES)
            return false;
        pin.dwFlags = record.dwFlags;
        pin.connectsToFilter = record.clsConnectsToFilter;
        if (!reader.ReadWide(record.cchName, &pin.name) || !reader.ReadWide(record.cchConnectsToPin, &pin.connectsToPin))
            return false;
        pin.types.resize(record.cTypes);
        for (auto& type : pin.types) {
            if (!reader.Read(&type.first, sizeof(GUID)) || !reader.Read(&type.second, sizeof(GUID)))
                return false;
        }
    }
    // Leftover bytes mean the counts and the block disagree, so it is refused.
    if (!reader.AtEnd())
        return false;
    filter->dwMerit = header.dwMerit;
    filter->pins = std::move(pins);
    return true;
}
