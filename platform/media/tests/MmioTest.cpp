// mmio on real files, walked as a program reads its test sound: chunk
// search inside the RIFF form, the format's sizes, buffered reads that
// refill at every buffer boundary, and files that are not what they claim.
#include "MmioWaveReader.h"
#include "WavTestFiles.h"

#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace media_test;

namespace {

// Samples that differ everywhere, so a lost, repeated or shifted byte shows in the comparison. The
// subtraction wraps in size_t and the cast keeps the low 16 bits: index 0 gives -3000, index 1
// gives -2993, and index 5110 gives 32770, which becomes -32766. As 7 is odd, no value repeats
// within 65536 samples.
std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(i * 7 - 3000);
    return samples;
}

// A mono 32-bit float format body of 18 + extra bytes: the 16 common bytes, the two-byte cbSize,
// then the extra bytes, filled with 0x5A so the test can recognise them.
std::string FloatFormat(WORD extra)
{
    std::string chunk;
    PutLe(&chunk, WAVE_FORMAT_IEEE_FLOAT, 2);
    PutLe(&chunk, 1, 2);
    PutLe(&chunk, 44100, 4);
    PutLe(&chunk, 44100 * 4, 4);
    PutLe(&chunk, 4, 2);
    PutLe(&chunk, 32, 2);
    PutLe(&chunk, extra, 2);
    chunk += std::string(extra, '\x5A');
    return chunk;
}

TEST(Mmio, ReadsWaveFilesAsTheirChunksSay)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("mmio");
    const std::vector<int16_t> samples = Ramp(20000); // 40000 bytes: several I/O buffers
    struct tagCASE {
        const char* pszName;
        std::string strFile;
        bool bOpens;
        size_t cbFormat;
        size_t cbData; // what the data chunk claims
    };
    // PCM cases expect 18 although the body written is 16 bytes, because the reader stores a full
    // WAVEFORMATEX with cbSize 0. In "extra bytes cut off", 17 bytes keep just the low byte of
    // cbSize, 0x02; the pad byte completes it to 2, and the read of those two extra bytes then
    // meets the end of the file.
    const tagCASE CASES[] = {
        {"pcm", Riff(Chunk("fmt ", PcmFormat(1, 44100, 16)) + Chunk("data", Samples(samples))), true, 18, 40000},
        {"odd chunk padded before fmt",
         Riff(Chunk("LIST", "abc") + Chunk("fmt ", PcmFormat(2, 48000, 16)) + Chunk("data", Samples(samples))), true,
         18, 40000},
        {"float with two extra bytes", Riff(Chunk("fmt ", FloatFormat(2)) + Chunk("data", Samples(samples))), true, 20,
         40000},
        {"not RIFF", "RIFX" + Riff(Chunk("fmt ", PcmFormat(1, 44100, 16))).substr(4), false, 0, 0},
        {"not WAVE", "RIFF\x10\0\0\0AVI " + Chunk("fmt ", PcmFormat(1, 44100, 16)), false, 0, 0},
        {"fmt shorter than 16", Riff(Chunk("fmt ", PcmFormat(1, 44100, 16).substr(0, 14)) + Chunk("data", "xx")), false,
         0, 0},
        {"no data chunk", Riff(Chunk("fmt ", PcmFormat(1, 44100, 16))), false, 0, 0},
        {"extra bytes cut off", Riff(Chunk("fmt ", FloatFormat(2).substr(0, 17))), false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const tagCASE& c : CASES) {
        SCOPED_TRACE(c.pszName);
        const std::string path = folder + "/" + c.pszName + ".wav";
        WriteFile(path, c.strFile);
        CMmioWaveReader reader;
        ASSERT_EQ(reader.Open(path.c_str()), c.bOpens);
        if (!c.bOpens)
            continue;
        EXPECT_EQ(reader.FormatSize(), c.cbFormat);
        // WAVEFORMATEX takes 18 bytes, so index 18 is the first byte after it. Only the float case
        // has a size of 20.
        if (c.cbFormat == 20) {
            EXPECT_EQ(reinterpret_cast<const BYTE*>(reader.Format())[18], 0x5A) << "the extra bytes are read";
        }
        // This has to be checked before reading, as each Read lowers the count by what it takes.
        EXPECT_EQ(reader.DataLeft(), c.cbData);
        // Uneven reads across buffer boundaries, then again after Reset.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<BYTE> got;
            // The first four sizes add up to 28195, so the last request of 50000 can get just the
            // remaining 11805.
            for (UINT size : {1u, 8191u, 3u, 20000u, 50000u}) {
                std::vector<BYTE> part(size);
                UINT read = 0;
                ASSERT_TRUE(reader.Read(size, part.data(), &read));
                // The part is as large as the request, so only the bytes reported as read are
                // kept.
                got.insert(got.end(), part.begin(), part.begin() + read);
            }
            ASSERT_EQ(got.size(), 40000u) << "a read past the end returns only the rest";
            EXPECT_EQ(std::memcmp(got.data(), samples.data(), got.size()), 0);
            // Reset descends into the data chunk again, which restores its size; without it the
            // second pass would find nothing left.
            ASSERT_TRUE(reader.Reset());
        }
    }
}

TEST(Mmio, DataChunkLongerThanTheFileRunsDry)
{
    const std::string path = vantor_test::MakeScratchSubfolder("mmio-short") + "/short.wav";
    // The data chunk claims 5000 bytes but holds 100, while the RIFF size counts what is really
    // there: 4 + 24 + 108 = 136.
    WriteFile(path, Riff(Chunk("fmt ", PcmFormat(1, 44100, 16)) + Chunk("data", std::string(100, '\1'), 5000)));
    CMmioWaveReader reader;
    ASSERT_TRUE(reader.Open(path.c_str()));
    EXPECT_EQ(reader.DataLeft(), 5000u);
    std::vector<BYTE> out(5000);
    UINT read = 0;
    // The reader copies byte by byte and fails when a refill brings nothing new, so the 100 bytes
    // copied before that are still counted.
    EXPECT_FALSE(reader.Read(5000, out.data(), &read)) << "the buffer empties before the claimed size";
    EXPECT_EQ(read, 100u);
}

TEST(Mmio, BareNamesAreFoundInTheCurrentFolderAndBadCallsAreRefused)
{
    const std::string folder = vantor_test::MakeScratchSubfolder("mmio-cwd");
    WriteFile(folder + "/Test Sound.wav", Riff(Chunk("fmt ", PcmFormat(1, 22050, 8)) + Chunk("data", "abcd")));
    char previous[4096];
    ASSERT_TRUE(getcwd(previous, sizeof previous));
    // The current folder belongs to the whole process. The checks from here until it is restored
    // are EXPECTs, so a failing one does not return early and leave later tests in the scratch
    // folder.
    ASSERT_EQ(chdir(folder.c_str()), 0);
    CMmioWaveReader reader;
    EXPECT_TRUE(reader.Open("Test Sound.wav"));
    MMIOINFO info{};
    // The null handle alone does not tell why the open failed; the reason comes back in wErrorRet.
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("missing.wav"), &info, MMIO_READ), nullptr);
    EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_FILENOTFOUND));
    // The refusal must leave the existing file as it was, because the unbuffered reads below still
    // expect its contents.
    EXPECT_EQ(mmioOpenA(const_cast<LPSTR>("Test Sound.wav"), &info, MMIO_WRITE | MMIO_CREATE), nullptr);
    EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_CANNOTWRITE));
    ASSERT_EQ(chdir(previous), 0);

    // Unbuffered: reads work, the buffer calls say there is none.
    HMMIO file = mmioOpenA(const_cast<LPSTR>((folder + "/Test Sound.wav").c_str()), nullptr, MMIO_READ);
    ASSERT_TRUE(file);
    char head[4];
    EXPECT_EQ(mmioRead(file, head, 4), 4);
    EXPECT_EQ(std::string(head, 4), "RIFF");
    // The file has 48 bytes (12 of RIFF header, 24 of format chunk, 12 of data chunk), so two back
    // from the end is position 46.
    EXPECT_EQ(mmioSeek(file, -2, SEEK_END), static_cast<LONG>(ReadFile(folder + "/Test Sound.wav").size() - 2));
    EXPECT_EQ(mmioSeek(file, -1, SEEK_SET), -1);
    EXPECT_EQ(mmioAdvance(file, nullptr, MMIO_READ), static_cast<MMRESULT>(MMIOERR_UNBUFFERED));
    EXPECT_EQ(mmioClose(file, 0), 0u);
    // A second close must be recognised as a stale handle and answered with an error.
    EXPECT_EQ(mmioClose(file, 0), static_cast<MMRESULT>(MMSYSERR_INVALHANDLE));
}

} // namespace
