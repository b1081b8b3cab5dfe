/*
 * Drives the RIAA filter and its property page as objects in the test process, with no graph or
 * registry. The fixture creates the filter, holds one reference to it and feeds it samples from
 * its own committed allocator. Most tests first set an input type, which picks the coefficients
 * and clears the filter state, then compare transformed buffers with each other or with a separate
 * CRiaaEqualizer that has to agree to the bit. The remaining tests query interfaces, save and load
 * through an in-memory stream, and connect the property page to right and wrong objects.
 */
#include "CQXRiaa.h"
#include "CRiaaPropertyPage.h"
#include "RiaaSignals.h"

#include <platform/CComObject.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace {

// Derives the dependent fields so that every type is consistent in itself: 2 channels of 16 bits
// give a block of 4 bytes, and at 44100 Hz 176400 bytes a second. The subtype is PCM whatever the
// tag, so a type with tag 3 differs from an accepted one in its format block alone.
CMediaType AudioType(WORD tag, WORD channels, DWORD rate, WORD bits)
{
    WAVEFORMATEX format{};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    CMediaType type(&MEDIATYPE_Audio);
    type.SetSubtype(&MEDIASUBTYPE_PCM);
    type.SetFormatType(&FORMAT_WaveFormatEx);
    type.SetFormat(reinterpret_cast<const BYTE*>(&format), sizeof format);
    return type;
}

// A filter created as the class factory creates it, with samples to feed
// its transform from an allocator of its own.
struct RiaaFilter : ::testing::Test {
    void SetUp() override
    {
        HRESULT hr = S_OK;
        CUnknown* object = CQXRiaa::CreateInstance(nullptr, &hr);
        ASSERT_TRUE(object);
        // A CUnknown starts with a count of zero. This reference is the fixture's own and is given
        // back in TearDown; without it the first AddRef and Release pair from a query would
        // destroy the filter.
        object->NonDelegatingAddRef();
        filter = static_cast<CQXRiaa*>(object);
        allocator = new CMemAllocator("test samples", nullptr, &hr);
        allocator->NonDelegatingAddRef();
        // Two buffers of 65536 bytes, alignment 1, no prefix. The largest input here, 4096 stereo
        // frames, takes 16384 bytes.
        ALLOCATOR_PROPERTIES request = {2, 1 << 16, 1, 0}, actual{};
        ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
        // Commit comes after SetProperties, as the sizes cannot change on a committed allocator
        // and GetBuffer gives nothing before the commit.
        ASSERT_EQ(allocator->Commit(), S_OK);
    }
    void TearDown() override
    {
        allocator->Decommit();
        allocator->NonDelegatingRelease();
        filter->NonDelegatingRelease();
    }

    // Runs the filter's transform over a copy of the samples.
    std::vector<int16_t> Transform(const std::vector<int16_t>& input)
    {
        // The filter works in place, so the result is read back from the same pointer the input
        // was written to. The input must fit into one 65536-byte buffer. Filter state carries over
        // from call to call, which the tests below rely on.
        IMediaSample* sample = nullptr;
        EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        std::memcpy(data, input.data(), input.size() * 2);
        // Tells the filter how much of the buffer is valid: 1000 stereo frames fill 4000 of the
        // 65536 bytes.
        sample->SetActualDataLength(static_cast<LONG>(input.size() * 2));
        EXPECT_EQ(filter->Transform(sample), S_OK);
        std::vector<int16_t> output(input.size());
        std::memcpy(output.data(), data, input.size() * 2);
        // Returns the buffer to the allocator. There are just two, so keeping samples would make a
        // later GetBuffer wait.
        sample->Release();
        return output;
    }

    CQXRiaa* filter = nullptr;
    CMemAllocator* allocator = nullptr;
};

TEST_F(RiaaFilter, AcceptsOnlySixteenBitPcmAtItsRates)
{
    struct Case {
        CMediaType type;
        bool accepted;
    };
    // Differs from an accepted type in the major type alone; the PCM format block stays valid, so
    // a refusal has to come from the major type.
    CMediaType video = AudioType(WAVE_FORMAT_PCM, 2, 44100, 16);
    video.SetType(&MEDIATYPE_Stream);
    // Keeps the format block but no longer declares it as WAVEFORMATEX, so the filter must look at
    // the format type before it trusts the block.
    CMediaType noFormat = AudioType(WAVE_FORMAT_PCM, 2, 44100, 16);
    noFormat.SetFormatType(&FORMAT_None);
    // Each refused row departs from an accepted one in a single property: bit depth, channel
    // count, rate, format tag, major type or format type. A check dropped from the filter
    // therefore shows up as one failing row.
    const Case cases[] = {
        {AudioType(WAVE_FORMAT_PCM, 2, 44100, 16), true}, {AudioType(WAVE_FORMAT_PCM, 2, 48000, 16), true},
        {AudioType(WAVE_FORMAT_PCM, 4, 88200, 16), true}, {AudioType(WAVE_FORMAT_PCM, 4, 96000, 16), true},
        {AudioType(WAVE_FORMAT_PCM, 2, 44100, 8), false}, {AudioType(WAVE_FORMAT_PCM, 1, 44100, 16), false},
        {AudioType(WAVE_FORMAT_PCM, 2, 22050, 16), false}, {AudioType(3 /* IEEE float */, 2, 44100, 16), false},
        {AudioType(WAVE_FORMAT_PCM, 6, 48000, 16), false}, {video, false}, {noFormat, false},
    };
    for (const Case& c : cases) {
        const WAVEFORMATEX* format = reinterpret_cast<const WAVEFORMATEX*>(c.type.Format());
        SCOPED_TRACE(testing::Message() << (format ? format->nChannels : 0) << " ch " << (format ? format->nSamplesPerSec : 0));
        EXPECT_EQ(filter->CheckInputType(&c.type), c.accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED);
        // The pin answers the same question with a plain yes or no: the filter's error code
        // becomes S_FALSE here.
        EXPECT_EQ(filter->InputPin()->QueryAccept(&c.type), c.accepted ? S_OK : S_FALSE);
    }
}

TEST_F(RiaaFilter, TypeAndQualityChangesClearTheState)
{
    const CMediaType type = AudioType(WAVE_FORMAT_PCM, 2, 44100, 16);
    const std::vector<int16_t> input = riaa_test::StereoNoise(1000, 12000, 11);
    // Setting the type comes first, since it fixes the rate the coefficients are made for and
    // starts the state from silence.
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &type), S_OK);
    const std::vector<int16_t> fromSilence = Transform(input);
    EXPECT_NE(Transform(input), fromSilence) << "the state runs on across buffers";

    // The type is the same as before, so equality below shows that the state is cleared even when
    // nothing about the format changes.
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &type), S_OK);
    EXPECT_EQ(Transform(input), fromSilence);

    // Runs the state on, so that the match after the next call can only come from a reset.
    Transform(input);
    ASSERT_EQ(filter->SetHighQuality(TRUE), S_OK); // same flag: the state is still cleared
    EXPECT_EQ(Transform(input), fromSilence);

    ASSERT_EQ(filter->SetHighQuality(FALSE), S_OK);
    // Starts at the opposite of the expected value, so a getter that wrote nothing would fail the
    // check.
    BOOL highQuality = TRUE;
    ASSERT_EQ(filter->GetHighQuality(&highQuality), S_OK);
    EXPECT_FALSE(highQuality);
    CRiaaEqualizer lowQuality;
    lowQuality.SetCoefficients(CRiaaCoefficients::ForSampleRate(44100, FALSE));
    std::vector<int16_t> expected = input;
    // The length counts samples, not frames: 1000 stereo frames are passed as 2000 with 2
    // channels.
    lowQuality.ProcessBuffer(expected.data(), expected.size(), 2);
    // Covers two things at once: the low-quality coefficients are in use, and they started from a
    // cleared state like the fresh equalizer.
    EXPECT_EQ(Transform(input), expected);
}

TEST_F(RiaaFilter, QualityFlagChangesNothingAt96kHz)
{
    const CMediaType type = AudioType(WAVE_FORMAT_PCM, 2, 96000, 16);
    const std::vector<int16_t> input = riaa_test::StereoNoise(2000, 12000, 13);
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &type), S_OK);
    const std::vector<int16_t> high = Transform(input);
    // The call also clears the state, so both runs start from silence and equal output means equal
    // coefficients for the two flags.
    filter->SetHighQuality(FALSE);
    EXPECT_EQ(Transform(input), high);
}

TEST_F(RiaaFilter, FourChannelStreamKeepsThreeAndFour)
{
    const CMediaType type = AudioType(WAVE_FORMAT_PCM, 4, 48000, 16);
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &type), S_OK);
    std::vector<int16_t> input = riaa_test::StereoNoise(800, 9000, 17); // 400 four-channel frames
    const std::vector<int16_t> output = Transform(input);
    // Steps by whole frames of four samples; offsets 2 and 3 are the third and fourth channel,
    // which must come through untouched.
    for (size_t i = 0; i < output.size(); i += 4) {
        ASSERT_EQ(output[i + 2], input[i + 2]);
        ASSERT_EQ(output[i + 3], input[i + 3]);
    }
    // Compares the first two frames as a whole. Channels three and four were just shown to be
    // equal, so a difference here lies in channels one and two and proves that the filter did work
    // on them.
    EXPECT_NE(std::vector<int16_t>(output.begin(), output.begin() + 8), std::vector<int16_t>(input.begin(), input.begin() + 8));
}

// The streaming thread transforms buffer after buffer while another thread
// flips the quality. Every output buffer must be one coefficient set's
// work: either the previous set carried on, or a set started from a
// cleared state. A buffer processed half with each matches neither.
TEST_F(RiaaFilter, QualityToggleNeverMixesCoefficientSetsWithinABuffer)
{
    const CMediaType type = AudioType(WAVE_FORMAT_PCM, 2, 44100, 16);
    ASSERT_EQ(filter->SetMediaType(PINDIR_INPUT, &type), S_OK);
    const std::vector<int16_t> input = riaa_test::StereoNoise(4096, 16000, 19);
    // Indexed by the quality flag: 0 is low, 1 is high.
    const CRiaaCoefficients sets[2] = {CRiaaCoefficients::ForSampleRate(44100, FALSE),
                                       CRiaaCoefficients::ForSampleRate(44100, TRUE)};

    std::atomic<bool> streaming{true};
    // The first call sets FALSE, the next TRUE, and so on without a pause. Every call clears the
    // filter state, so a toggle between two buffers always shows as a restart.
    std::thread toggler([&] {
        for (int i = 0; streaming; ++i)
            filter->SetHighQuality(i % 2);
    });

    CRiaaEqualizer tracked;
    // A new filter is in high quality, so the model begins there. If the toggler gets in before
    // the first buffer, the search over both sets below finds the new start.
    tracked.SetCoefficients(sets[1]);
    int buffers = 0, restarts = 0, mixed = 0;
    for (; buffers < 400; ++buffers) {
        const std::vector<int16_t> output = Transform(input);
        bool matched = false;
        // The set carried on, unless a toggle came in between.
        CRiaaEqualizer carried = tracked;
        // ProcessBuffer overwrites its argument, so each attempt needs a new copy of the input.
        std::vector<int16_t> expected = input;
        carried.ProcessBuffer(expected.data(), expected.size(), 2);
        if (expected == output) {
            // The copy has advanced over this buffer and becomes the model for the next one. On a
            // mismatch `tracked` keeps its old state, and the copy is thrown away.
            tracked = carried;
            matched = true;
        }
        // Reached without a match only if the state was reset: tries each coefficient set from
        // silence. Several toggles between two buffers look like one, since only the last set and
        // the cleared state remain.
        for (const CRiaaCoefficients& set : sets) {
            if (matched)
                break;
            CRiaaEqualizer fresh;
            fresh.SetCoefficients(set);
            expected = input;
            fresh.ProcessBuffer(expected.data(), expected.size(), 2);
            if (expected == output) {
                tracked = fresh;
                matched = true;
                ++restarts;
            }
        }
        mixed += matched ? 0 : 1;
    }
    // Ends the toggler's loop; the join has to follow before the atomic and the filter it uses go
    // away.
    streaming = false;
    toggler.join();
    EXPECT_EQ(mixed, 0) << "buffers processed with two coefficient sets or a lost state";
    EXPECT_GT(restarts, 0) << "the toggling thread never got in between";
}

TEST_F(RiaaFilter, AnswersItsInterfacesPagesAndPersistence)
{
    IUnknown* unknown = filter->GetOwner();
    for (const IID* iid : {&IID_IRiaaQuality, &IID_ISpecifyPropertyPages, &IID_IPersistStream, &IID_IBaseFilter,
                           &IID_IMediaFilter, &IID_IPersist}) {
        void* pointer = nullptr;
        EXPECT_EQ(unknown->QueryInterface(*iid, &pointer), S_OK);
        // Each successful query added a reference. The cast from void* holds for any of these
        // interfaces, as all COM interfaces begin with the IUnknown methods.
        static_cast<IUnknown*>(pointer)->Release();
    }
    CAUUID pages{};
    ASSERT_EQ(filter->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 1u);
    EXPECT_TRUE(IsEqualGUID(pages.pElems[0], CLSID_RiaaPropertyPage));
    // The filter allocated the array and the caller owns it, so it is freed here with the COM task
    // allocator.
    CoTaskMemFree(pages.pElems);

    CLSID clsid{};
    IPersistStream* persist = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    ASSERT_EQ(persist->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(IsEqualGUID(clsid, CLSID_RiaaFilter));
    ULARGE_INTEGER size{};
    ASSERT_EQ(persist->GetSizeMax(&size), S_OK);
    // An upper bound for callers that reserve space; what Save really writes is shorter, as
    // PersistsOnlyItsVersionHeader shows.
    EXPECT_EQ(size.QuadPart, 48u);
    persist->Release();

    BOOL highQuality = FALSE;
    ASSERT_EQ(filter->GetHighQuality(&highQuality), S_OK);
    EXPECT_TRUE(highQuality) << "a new filter starts in high quality";
}

// A stream over bytes in memory, for the persistence test.
class CMemoryStream final : public platform::com::CComObject<IStream, &IID_IStream> {
public:
    explicit CMemoryStream(std::string bytes = {}) : m_bytes(std::move(bytes)) {}
    // Gives what is left and reports a short read as S_FALSE: asked for 4 bytes with 2 in the
    // stream, it copies 2, sets the count to 2 and returns S_FALSE. The position never passes the
    // end, so the subtraction cannot wrap.
    STDMETHODIMP Read(void* pv, ULONG cb, ULONG* pcbRead) override
    {
        const size_t count = std::min<size_t>(cb, m_bytes.size() - m_position);
        std::memcpy(pv, m_bytes.data() + m_position, count);
        m_position += count;
        *pcbRead = static_cast<ULONG>(count);
        return count == cb ? S_OK : S_FALSE;
    }
    // Appends at the end and leaves the read position alone. The test reads saved data through a
    // second stream built from Bytes().
    STDMETHODIMP Write(const void* pv, ULONG cb, ULONG* pcbWritten) override
    {
        m_bytes.append(static_cast<const char*>(pv), cb);
        *pcbWritten = cb;
        return S_OK;
    }
    // Refused, so saving and loading must work strictly front to back.
    STDMETHODIMP Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_INVALIDFUNCTION; }
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    size_t m_position = 0;
};

TEST_F(RiaaFilter, PersistsOnlyItsVersionHeader)
{
    IPersistStream* persist = nullptr;
    ASSERT_EQ(filter->GetOwner()->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&persist)), S_OK);
    auto* saved = new CMemoryStream;
    // TRUE asks the object to clear its dirty flag, which the IsDirty check below relies on.
    ASSERT_EQ(persist->Save(saved, TRUE), S_OK);
    EXPECT_EQ(saved->Bytes(), std::string(4, '\0'));
    EXPECT_EQ(persist->IsDirty(), S_FALSE);

    auto* again = new CMemoryStream(saved->Bytes());
    EXPECT_EQ(persist->Load(again), S_OK);
    // Half a header: Read answers S_FALSE, a success code, so Load has to notice the short read
    // itself and turn it into an error.
    auto* truncated = new CMemoryStream(std::string(2, '\0'));
    EXPECT_EQ(persist->Load(truncated), STG_E_READFAULT);
    // The explicit length keeps the zero bytes; without it the string would end after the first
    // byte. Read with the low byte first, the version is 1, against the 0 that Save writes.
    auto* newer = new CMemoryStream(std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(persist->Load(newer), E_FAIL) << "written by a later version";
    for (CMemoryStream* stream : {saved, again, truncated, newer})
        stream->Release();
    persist->Release();
}

TEST(RiaaPropertyPage, ConnectsOnlyToTheRiaaFilter)
{
    HRESULT hr = S_OK;
    auto* page = static_cast<CRiaaPropertyPage*>(CRiaaPropertyPage::CreateInstance(nullptr, &hr));
    page->NonDelegatingAddRef();
    EXPECT_EQ(page->OnConnect(nullptr), E_POINTER);
    // No object was connected, since the null one was refused, so there is nothing to disconnect.
    EXPECT_EQ(page->OnDisconnect(), E_UNEXPECTED);

    HRESULT allocatorResult = S_OK;
    // Any COM object without the quality interface serves here; an allocator is at hand and needs
    // no further setup.
    auto* notTheFilter = new CMemAllocator("not a filter", nullptr, &allocatorResult);
    notTheFilter->NonDelegatingAddRef();
    EXPECT_EQ(page->OnConnect(notTheFilter->GetOwner()), E_NOINTERFACE);
    notTheFilter->NonDelegatingRelease();

    CUnknown* filter = CQXRiaa::CreateInstance(nullptr, &hr);
    filter->NonDelegatingAddRef();
    IUnknown* filterUnknown = filter->GetOwner();
    // Goes the way a property frame does: SetObjects passes the object on to OnConnect.
    EXPECT_EQ(page->SetObjects(1, &filterUnknown), S_OK);
    ASSERT_TRUE(page->Quality());
    page->Quality()->SetHighQuality(FALSE);
    BOOL highQuality = TRUE;
    // Asks the filter itself, not the page, so the change is shown to have reached the connected
    // object.
    static_cast<CQXRiaa*>(filter)->GetHighQuality(&highQuality);
    EXPECT_FALSE(highQuality);
    EXPECT_EQ(page->OnDisconnect(), S_OK);
    // The first disconnect dropped the interface, so the page is back in the state it had before
    // any connection.
    EXPECT_EQ(page->OnDisconnect(), E_UNEXPECTED);
    filter->NonDelegatingRelease();
    page->NonDelegatingRelease();
}

} // namespace
