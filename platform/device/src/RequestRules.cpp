// The request rules a driver declares (platform/device_driver.h): finding
// the rule of a request and carrying the caller's bytes it names.
#include "RequestRules.h"

#include <platform/device_protocol.h>
#include <platform/trace.h>

#include <cstring>
#include <sys/uio.h>
#include <unistd.h>

namespace platform::device {

namespace {

// The caller must have made sure that four bytes at the offset lie inside the block. The offset
// need not be aligned, hence memcpy.
DWORD WordAt(const void* in, DWORD offset)
{
    DWORD word;
    std::memcpy(&word, static_cast<const BYTE*>(in) + offset, sizeof word);
    return word;
}

// Reads `size` bytes at a caller's address without trusting it: a bad
// address fails instead of crashing the process.
bool ReadCallerBytes(uint64_t address, DWORD size, BYTE* out)
{
    iovec local{out, size};
    iovec remote{reinterpret_cast<void*>(static_cast<uintptr_t>(address)), size};
    // A short read counts as a failure too.
    return process_vm_readv(getpid(), &local, 1, &remote, 1, 0) == static_cast<ssize_t>(size);
}

} // namespace

// Replaces the whole list with a copy of the given rules. A refused list leaves the earlier rules
// in force.
bool CDeviceTransport::SetRules(const DEVICE_REQUEST_RULE* rules, size_t count)
{
    if (!CheckRequestRules(rules, count)) {
        Trace(TraceChannel::Driver, "device layer: the driver declared unsound request rules");
        return false;
    }
    std::lock_guard lock(m_rulesMutex);
    m_aRules.assign(rules, rules + count);
    return true;
}

// The first match in declared order wins, so a rule without a selector hides later ones for the
// same code. The rule is copied out so that the caller can use it after the lock is gone, even if
// SetRules replaces the list.
bool CDeviceTransport::FindRule(DWORD code, const void* in, DWORD inLength, DEVICE_REQUEST_RULE* pRule) const
{
    std::lock_guard lock(m_rulesMutex);
    for (const DEVICE_REQUEST_RULE& rule : m_aRules) {
        if (rule.dwKind != DEVICE_RULE_CARRY_CALLER_BYTES || rule.dwCode != code)
            continue;
        // A request too short to hold the selector is not this rule's.
        if (rule.cbSelectorOffset == DEVICE_NO_OFFSET ||
            (in && inLength >= sizeof(DWORD) && rule.cbSelectorOffset <= inLength - sizeof(DWORD) &&
             WordAt(in, rule.cbSelectorOffset) == rule.dwSelector)) {
            *pRule = rule;
            return true;
        }
    }
    return false;
}

// The rule must have passed CheckRequestRules. Its offsets were tested against cbBlock alone,
// which is why a block of any other length is refused before a word is read.
DWORD CarryCallerBytes(const DEVICE_REQUEST_RULE& rule, const void* in, DWORD inLength, std::vector<BYTE>* carried)
{
    if (!in || inLength != rule.cbBlock)
        return ERROR_INVALID_PARAMETER;
    const DWORD low = WordAt(in, rule.cbAddressOffset);
    const DWORD high = WordAt(in, rule.cbAddressOffset + sizeof(DWORD));
    // A high word of 0x7F12 and a low word of 0x34560000 make 0x7F1234560000.
    const uint64_t address = (static_cast<uint64_t>(high) << 32) | low;
    const DWORD length = WordAt(in, rule.cbLengthOffset);
    if (address == 0 || length == 0 || length > rule.cbMaxLength)
        return ERROR_INVALID_PARAMETER;
    // Where the rule names a copy of the address, it has to repeat the low word.
    if (rule.cbAddressCopyOffset != DEVICE_NO_OFFSET && WordAt(in, rule.cbAddressCopyOffset) != low)
        return ERROR_INVALID_PARAMETER;
    carried->resize(static_cast<size_t>(inLength) + length);
    std::memcpy(carried->data(), in, inLength);
    const DWORD zero = 0;
    // The words are cleared in the copy only; the caller's own block keeps its address.
    for (DWORD offset : {rule.cbAddressOffset, rule.cbAddressOffset + DWORD{sizeof(DWORD)}, rule.cbAddressCopyOffset}) {
        if (offset != DEVICE_NO_OFFSET)
            std::memcpy(carried->data() + offset, &zero, sizeof zero);
    }
    // On this failure *carried already has its full size and the block in it, so its content
    // counts only with ERROR_SUCCESS.
    if (!ReadCallerBytes(address, length, carried->data() + inLength))
        return ERROR_NOACCESS;
    return ERROR_SUCCESS;
}

// The first restart notice in declared order decides; nullopt means that the driver declared none.
std::optional<DWORD> CDeviceTransport::SystemRestartCode() const
{
    std::lock_guard lock(m_rulesMutex);
    for (const DEVICE_REQUEST_RULE& rule : m_aRules) {
        if (rule.dwKind == DEVICE_RULE_HEAR_SYSTEM_RESTART)
            return rule.dwCode;
    }
    return std::nullopt;
}

} // namespace platform::device
