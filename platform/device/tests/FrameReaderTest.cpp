// The daemon's frame reader: frames come out whole however the stream is
// cut, and a header that breaks the bounds stops the stream for good.
#include <platform/device_protocol.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>

using namespace platform::device;

namespace {

// Builds a frame as it travels: the header, then the input right behind it. cbIn follows from the
// input, while cbOut is only a number in the header and adds no bytes.
std::vector<BYTE> Frame(DWORD kind, DWORD sequence, const std::string& input, DWORD cbOut = 0)
{
    const tagDEVICE_FRAME_HEADER header{FRAME_MAGIC, kind, sequence, 0x81CD600C, static_cast<DWORD>(input.size()), cbOut};
    std::vector<BYTE> bytes(sizeof header + input.size());
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, input.data(), input.size());
    return bytes;
}

// Three frames with bodies of 12, 24 and 0 bytes run together in one stream. The empty one matters
// because it is complete as soon as its header is.
TEST(FrameReaderTest, FramesComeOutWholeHoweverTheStreamIsCut)
{
    std::vector<BYTE> stream = Frame(FRAME_OPEN, 1, "VantorMixer0");
    const std::vector<BYTE> second = Frame(FRAME_CONTROL, 2, std::string(24, 'x'), 324);
    const std::vector<BYTE> third = Frame(FRAME_CONTROL, 3, "", 12);
    stream.insert(stream.end(), second.begin(), second.end());
    stream.insert(stream.end(), third.begin(), third.end());
    // One byte at a time cuts inside each header and each body of more than one byte, while the
    // full size brings all three frames with a single Feed.
    for (size_t chunk : {size_t{1}, size_t{7}, size_t{24}, stream.size()}) {
        SCOPED_TRACE(chunk);
        CFrameReader reader;
        std::vector<tagDEVICE_FRAME> frames;
        for (size_t offset = 0; offset < stream.size(); offset += chunk) {
            // The last piece may be shorter than the chunk. Next is called until it runs dry,
            // since one piece can finish more than one frame.
            reader.Feed(stream.data() + offset, std::min(chunk, stream.size() - offset));
            while (auto frame = reader.Next())
                frames.push_back(*frame);
        }
        ASSERT_EQ(frames.size(), 3u);
        EXPECT_EQ(std::string(frames[0].abInput.begin(), frames[0].abInput.end()), "VantorMixer0");
        EXPECT_EQ(frames[1].abInput.size(), 24u);
        EXPECT_EQ(frames[1].Header.cbOut, 324u);
        EXPECT_EQ(frames[2].Header.dwSequence, 3u);
        // No bytes may be left over once the last frame is out.
        EXPECT_EQ(reader.Pending(), 0u);
        EXPECT_EQ(reader.Error(), EFrameError::None);
    }
}

// Each case breaks a single rule, mostly by one past a limit. The open frame with no input falls
// below the minimum of one byte instead.
TEST(FrameReaderTest, HeadersOutOfBoundsStopTheStream)
{
    const struct {
        tagDEVICE_FRAME_HEADER Header;
        EFrameError eError;
    } cases[] = {
        {{0, FRAME_OPEN, 1, 0, 4, 0}, EFrameError::BadMagic},
        {{FRAME_MAGIC, 9, 1, 0, 0, 0}, EFrameError::BadKind},
        {{FRAME_MAGIC, FRAME_CONTROL, 1, 0, MAX_FRAME_INPUT + 1, 0}, EFrameError::Oversized},
        {{FRAME_MAGIC, FRAME_CONTROL, 1, 0, 0, MAX_FRAME_OUTPUT + 1}, EFrameError::Oversized},
        {{FRAME_MAGIC, FRAME_OPEN, 1, 0, MAX_DEVICE_NAME + 1, 0}, EFrameError::Oversized},
        {{FRAME_MAGIC, FRAME_OPEN, 1, 0, 0, 0}, EFrameError::Oversized},
        {{FRAME_MAGIC, FRAME_OPEN, 1, 0, 4, MAX_OPEN_REPLY + 1}, EFrameError::Oversized},
    };
    for (const auto& c : cases) {
        CFrameReader reader;
        // Only the header is fed, even where it announces a body, so the error has to come before
        // the reader waits for the rest.
        reader.Feed(reinterpret_cast<const BYTE*>(&c.Header), sizeof c.Header);
        EXPECT_FALSE(reader.Next());
        EXPECT_EQ(reader.Error(), c.eError);
        // This frame would pass on a fresh reader; here Feed must ignore it because the error is
        // kept.
        const std::vector<BYTE> good = Frame(FRAME_OPEN, 2, "VantorMixer0");
        reader.Feed(good.data(), good.size());
        EXPECT_FALSE(reader.Next()) << "a broken stream stays broken";
    }
}

// A rule that carries 16..4096 bytes named at offset 16 of a 144-byte block.
DEVICE_REQUEST_RULE CarryRule()
{
    return {DEVICE_RULE_CARRY_CALLER_BYTES, 0x81CD6400, 0, 26, 144, 16, 8, 12, 4096};
}

// Starts from rules that must pass, then spoils one field at a time, so that a refusal can be
// traced to that field.
TEST(FrameReaderTest, SoundRequestRulesAreTakenOthersRefused)
{
    const DEVICE_REQUEST_RULE good = CarryRule();
    EXPECT_TRUE(CheckRequestRules(&good, 1));
    // No rules at all is a valid declaration, even with a null pointer.
    EXPECT_TRUE(CheckRequestRules(nullptr, 0));
    DEVICE_REQUEST_RULE noSelector = good;
    // Both optional offsets are switched off together; the rule still has its address and length.
    noSelector.cbSelectorOffset = DEVICE_NO_OFFSET;
    noSelector.cbAddressCopyOffset = DEVICE_NO_OFFSET;
    EXPECT_TRUE(CheckRequestRules(&noSelector, 1));
    // A restart notice names only its request.
    DEVICE_REQUEST_RULE restart{};
    restart.dwKind = DEVICE_RULE_HEAR_SYSTEM_RESTART;
    restart.dwCode = 0x81CD7C00;
    const DEVICE_REQUEST_RULE both[2] = {good, restart};
    EXPECT_TRUE(CheckRequestRules(both, 2));
    restart.dwCode = 0;
    EXPECT_FALSE(CheckRequestRules(&restart, 1)) << "a restart notice without a request";
    // The offsets are measured against the block of 144 bytes. An address at 140 leaves 4 bytes
    // where 8 are needed, a length at 141 leaves 3 of 4, a copy at 142 leaves 2 of 4 and a
    // selector at 144 leaves none. MAX_FRAME_INPUT - 143 is one byte more than the block leaves
    // free in a frame.
    const struct {
        const char* pszWhat;
        // A pointer to member lets one loop spoil a different field in each case.
        DWORD DEVICE_REQUEST_RULE::*pField;
        DWORD dwValue;
    } cases[] = {
        {"unknown kind", &DEVICE_REQUEST_RULE::dwKind, 7},
        {"empty block", &DEVICE_REQUEST_RULE::cbBlock, 0},
        {"block above a frame", &DEVICE_REQUEST_RULE::cbBlock, MAX_FRAME_INPUT + 1},
        {"nothing to carry", &DEVICE_REQUEST_RULE::cbMaxLength, 0},
        {"block and bytes above a frame", &DEVICE_REQUEST_RULE::cbMaxLength, MAX_FRAME_INPUT - 143},
        {"address high word outside", &DEVICE_REQUEST_RULE::cbAddressOffset, 140},
        {"address far outside", &DEVICE_REQUEST_RULE::cbAddressOffset, 0xFFFFFFF0u},
        {"length outside", &DEVICE_REQUEST_RULE::cbLengthOffset, 141},
        {"selector outside", &DEVICE_REQUEST_RULE::cbSelectorOffset, 144},
        {"copy outside", &DEVICE_REQUEST_RULE::cbAddressCopyOffset, 142},
    };
    for (const auto& c : cases) {
        DEVICE_REQUEST_RULE bad = good;
        bad.*c.pField = c.dwValue;
        EXPECT_FALSE(CheckRequestRules(&bad, 1)) << c.pszWhat;
        // With a sound rule in front, this fails if the check stops after the first rule.
        const DEVICE_REQUEST_RULE pair[2] = {good, bad};
        EXPECT_FALSE(CheckRequestRules(pair, 2)) << c.pszWhat << " as the second rule";
    }
    // Every rule in the list is sound, so only their number can cause the refusal.
    std::vector<DEVICE_REQUEST_RULE> many(DEVICE_MAX_RULES + 1, good);
    EXPECT_FALSE(CheckRequestRules(many.data(), many.size()));
}

// Holds the table to the shared limits and makes sure that kinds without a row give null instead
// of some default.
TEST(FrameReaderTest, FrameKindsHaveTheirBounds)
{
    ASSERT_NE(FrameKindLimits(FRAME_OPEN), nullptr);
    EXPECT_EQ(FrameKindLimits(FRAME_OPEN)->cbMaxOut, MAX_OPEN_REPLY);
    ASSERT_NE(FrameKindLimits(FRAME_CONTROL), nullptr);
    EXPECT_EQ(FrameKindLimits(FRAME_CONTROL)->cbMaxIn, MAX_FRAME_INPUT);
    EXPECT_EQ(FrameKindLimits(0), nullptr);
    EXPECT_EQ(FrameKindLimits(99), nullptr);
}

TEST(FrameReaderTest, SocketPathsOnlyForPlainDeviceNames)
{
    const std::string saved = std::getenv("XDG_RUNTIME_DIR");
    // DeviceSocketPath reads the variable on each call, so changing it here takes effect at once.
    setenv("XDG_RUNTIME_DIR", "/run/user/7", 1);
    EXPECT_EQ(DeviceSocketPath("VantorMixer0"), "/run/user/7/vantor/vantormixer0.sock");
    // A dot inside the name is allowed; only a leading one is refused.
    EXPECT_EQ(DeviceSocketPath("ice.vxd"), "/run/user/7/vantor/ice.vxd.sock");
    for (const char* name : {"", "..", "../x", "a/b", "a\\b", ".hidden", "name with space"})
        EXPECT_EQ(DeviceSocketPath(name), "") << name;
    // 65 characters is above the longest name allowed, though each character is fine by itself.
    EXPECT_EQ(DeviceSocketPath(std::string(65, 'a').c_str()), "");
    // Without the variable the path falls back to a folder under /tmp that carries the user's id.
    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(DeviceSocketPath("VantorMixer0"), "/tmp/vantor-" + std::to_string(getuid()) + "/vantormixer0.sock");
    // The environment belongs to the whole process, so later tests would see the change.
    setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
}

} // namespace
