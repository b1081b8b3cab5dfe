// Who owns the cards' state in a registry database: one process at a time,
// the daemon or a program with the card embedded, never both. Otherwise
// each would write its own card over the other's.
//
// The claim is a lock on "<registry database>.card-owner" held while the
// owner lives (the kernel drops it when the process ends, however it ends);
// the file names the owner, for the message the next claimant gets.
#pragma once

#include <memory>
#include <string>

namespace driver {

class CCardStateOwner {
public:
    CCardStateOwner(const CCardStateOwner&) = delete;
    CCardStateOwner& operator=(const CCardStateOwner&) = delete;
    ~CCardStateOwner();

    // Claims the state for this process, described as `who` ("vantor-driverd",
    // "the card embedded in vantor"); nullptr with the reason, naming the
    // owner, when another process holds it.
    static std::unique_ptr<CCardStateOwner> Claim(const std::string& who, std::string* pstrWhy);

private:
    explicit CCardStateOwner(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace driver
