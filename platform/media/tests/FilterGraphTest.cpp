/*
 * Tests the filter graph, the wave file source and writer, automatic filter insertion and the
 * sample allocator. The FileGraph fixture starts COM and makes a graph, source and writer for each
 * of its tests, which set file names, connect pins and run the graph through its control
 * interface. A pass-through filter and a sink that refuses the file source force the graph to look
 * for a filter to put between them. The allocator test stands apart and drives CMemAllocator
 * directly, with a second thread for the blocking case.
 */
#include "WavTestFiles.h"

#include <dshow.h>
#include <platform/com.h>
#include <streams.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace media_test;

// The caller owns the returned reference; a failed creation is recorded by EXPECT_EQ and the
// function still returns.
template <typename T>
T* Create(REFCLSID clsid, REFIID iid)
{
    T* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object)), S_OK);
    return object;
}

IPin* Pin(IBaseFilter* filter, const char16_t* name)
{
    IPin* pin = nullptr;
    EXPECT_EQ(filter->FindPin(name, &pin), S_OK);
    return pin;
}

std::vector<int16_t> Ramp(size_t count)
{
    std::vector<int16_t> samples(count);
    // Values wrap at 16 bits: index 4681 gives 32767 and index 4682 gives -32762, so long ramps
    // hold negative samples too.
    for (size_t i = 0; i < count; ++i)
        samples[i] = static_cast<int16_t>(i * 7);
    return samples;
}

// A graph of the built-in file source and file writer.
struct FileGraph : ::testing::Test {
    void SetUp() override
    {
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        folder = vantor_test::MakeScratchSubfolder("graph");
        graph = Create<IGraphBuilder>(CLSID_FilterGraph, IID_IGraphBuilder);
        source = Create<IBaseFilter>(CLSID_WavFileSource, IID_IBaseFilter);
        writer = Create<IBaseFilter>(CLSID_WavFileWriter, IID_IBaseFilter);
        graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
        graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    }
    void TearDown() override
    {
        // The null check covers members that SetUp did not get to fill. All these references go
        // before CoUninitialize, which ends COM for this thread.
        for (IUnknown* object : std::initializer_list<IUnknown*>{events, control, writer, source, graph}) {
            if (object)
                object->Release();
        }
        CoUninitialize();
    }

    HRESULT Load(const std::string& input, const std::string& output)
    {
        IFileSourceFilter* file = nullptr;
        source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file));
        // Widens byte by byte, so the paths are expected to be ASCII.
        std::u16string wideInput(input.begin(), input.end()), wideOutput(output.begin(), output.end());
        HRESULT hr = file->Load(wideInput.c_str(), nullptr);
        file->Release();
        if (FAILED(hr))
            return hr;
        IFileSinkFilter* sink = nullptr;
        writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&sink));
        hr = sink->SetFileName(wideOutput.c_str(), nullptr);
        sink->Release();
        return hr;
    }

    HRESULT ConnectSourceToWriter()
    {
        EXPECT_EQ(graph->AddFilter(source, u"Source"), S_OK);
        EXPECT_EQ(graph->AddFilter(writer, u"Writer"), S_OK);
        IPin* out = Pin(source, u"Output");
        IPin* in = Pin(writer, u"Input");
        const HRESULT hr = graph->Connect(out, in);
        out->Release();
        in->Release();
        return hr;
    }

    std::string folder;
    IGraphBuilder* graph = nullptr;
    IBaseFilter* source = nullptr;
    IBaseFilter* writer = nullptr;
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
};

TEST_F(FileGraph, CopiesAFileOnItsStreamingThreadAndCompletes)
{
    // More than one source buffer, and not a whole number of them.
    const std::vector<int16_t> samples = Ramp(2 * 70000 + 2);
    const std::string input = folder + "/in.wav", output = folder + "/out.wav";
    // 140002 samples of 2 bytes make 280004 bytes of data, or 70001 stereo frames.
    WriteFile(input, Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", Samples(samples))));
    ASSERT_EQ(Load(input, output), S_OK);
    ASSERT_EQ(ConnectSourceToWriter(), S_OK);

    ASSERT_EQ(control->Run(), S_OK);
    OAFilterState state = State_Stopped;
    EXPECT_EQ(control->GetState(0, &state), S_OK);
    EXPECT_EQ(state, State_Running);
    LONG code = 0;
    // Waiting for completion before Stop lets the whole file through; a Stop straight after Run
    // could cut it short.
    ASSERT_EQ(events->WaitForCompletion(static_cast<LONG>(INFINITE), &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(ReadFile(output), ReadFile(input));

    // The graph runs again from the start.
    std::filesystem::remove(output);
    // The first output is gone, so a file that matches now must come from this second run.
    ASSERT_EQ(control->Run(), S_OK);
    ASSERT_EQ(events->WaitForCompletion(static_cast<LONG>(INFINITE), &code), S_OK);
    ASSERT_EQ(control->Stop(), S_OK);
    EXPECT_EQ(ReadFile(output), ReadFile(input));
}

TEST_F(FileGraph, AWriterThatCannotCreateItsFileKeepsTheGraphStopped)
{
    const std::string input = folder + "/in.wav";
    WriteFile(input, Riff(Chunk("fmt ", PcmFormat(2, 48000, 16)) + Chunk("data", Samples(Ramp(400)))));
    // Setting the name succeeds although the folder does not exist; the failure is expected from
    // Run.
    ASSERT_EQ(Load(input, folder + "/missing-folder/out.wav"), S_OK);
    ASSERT_EQ(ConnectSourceToWriter(), S_OK);
    EXPECT_TRUE(FAILED(control->Run()));
    OAFilterState state = State_Running;
    // state begins as State_Running, so State_Stopped has to come from GetState.
    control->GetState(0, &state);
    EXPECT_EQ(state, State_Stopped);
    EXPECT_FALSE(std::filesystem::exists(folder + "/missing-folder"));
}

TEST_F(FileGraph, RefusesFilesAndTypesItCannotTake)
{
    WriteFile(folder + "/text.wav", "not a wave file at all");
    IFileSourceFilter* file = nullptr;
    source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&file));
    const std::string text = folder + "/text.wav", absent = folder + "/absent.wav";
    EXPECT_EQ(file->Load(std::u16string(text.begin(), text.end()).c_str(), nullptr), VFW_E_INVALID_FILE_FORMAT);
    EXPECT_EQ(file->Load(std::u16string(absent.begin(), absent.end()).c_str(), nullptr),
              HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    file->Release();

    EXPECT_EQ(graph->AddFilter(source, u"Source"), S_OK);
    // A success code: the filter is added all the same, under a name with a number appended, which
    // the lookup below relies on.
    EXPECT_EQ(graph->AddFilter(writer, u"Source"), VFW_S_DUPLICATE_NAME);
    IBaseFilter* found = nullptr;
    ASSERT_EQ(graph->FindFilterByName(u"Source 0001", &found), S_OK);
    EXPECT_EQ(found, writer);
    found->Release();
    IPin* out = Pin(source, u"Output");
    IPin* in = Pin(writer, u"Input");
    EXPECT_TRUE(FAILED(graph->Connect(out, in))) << "a source without a file has no type to offer";
    // Pins are passed in the wrong order on purpose: the output belongs first.
    EXPECT_EQ(graph->ConnectDirect(in, out, nullptr), VFW_E_INVALID_DIRECTION);
    out->Release();
    in->Release();
    EXPECT_EQ(graph->RemoveFilter(writer), S_OK);
    EXPECT_EQ(graph->RemoveFilter(writer), VFW_E_NOT_FOUND);
}

// --- Intelligent connection through registered filters ---

const CLSID CLSID_TestPassThrough = {0x7E57F11E, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const CLSID CLSID_TestSink = {0x7E57F11E, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

// Accepts any audio and leaves the data as it is, so it can be put between two audio pins that
// refuse each other.
class CPassThrough : public CTransInPlaceFilter {
public:
    CPassThrough(LPUNKNOWN pUnk, HRESULT* phr) : CTransInPlaceFilter("pass through", pUnk, CLSID_TestPassThrough, phr) {}
    HRESULT CheckInputType(const CMediaType* mt) override
    {
        return IsEqualGUID(mt->majortype, MEDIATYPE_Audio) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT Transform(IMediaSample*) override { return S_OK; }
};

// A sink that takes audio, but never straight from a file source.
class CPickySink : public CBaseFilter {
    class CPin : public CBaseInputPin {
    public:
        CPin(CPickySink* filter, CCritSec* lock, HRESULT* phr) : CBaseInputPin("sink pin", filter, lock, phr, u"In") {}
        HRESULT CheckMediaType(const CMediaType* mt) override
        {
            return IsEqualGUID(mt->majortype, MEDIATYPE_Audio) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
        }
        // Refuses a direct link from the file source, which leaves the graph no way to connect
        // except through another filter.
        HRESULT CheckConnect(IPin* pin) override
        {
            PIN_INFO info{};
            pin->QueryPinInfo(&info);
            CLSID upstream{};
            info.pFilter->GetClassID(&upstream);
            info.pFilter->Release();
            return IsEqualGUID(upstream, CLSID_WavFileSource) ? VFW_E_NO_ACCEPTABLE_TYPES : CBaseInputPin::CheckConnect(pin);
        }
    };

public:
    CPickySink(LPUNKNOWN pUnk, HRESULT* phr) : CBaseFilter("picky sink", pUnk, &m_lock, CLSID_TestSink), m_pin(this, &m_lock, phr) {}
    int GetPinCount() override { return 1; }
    CBasePin* GetPin(int n) override { return n == 0 ? &m_pin : nullptr; }

private:
    // Declared before m_pin, so the lock is constructed before the pin that uses it and destroyed
    // after it.
    CCritSec m_lock;
    CPin m_pin;
};

HRESULT CreatePassThrough(IUnknown*, REFIID riid, void** ppv)
{
    HRESULT hr = S_OK;
    auto* filter = new CPassThrough(nullptr, &hr);
    // The temporary reference keeps the filter alive during the query, and dropping it deletes the
    // filter if the query fails.
    filter->NonDelegatingAddRef();
    hr = filter->NonDelegatingQueryInterface(riid, ppv);
    filter->NonDelegatingRelease();
    return hr;
}

// Registering again with another merit is meant to replace the entry: UnregisterPassThrough
// expects one removal to be enough after two registrations.
void RegisterPassThrough(DWORD merit)
{
    IFilterMapper2* mapper = Create<IFilterMapper2>(CLSID_FilterMapper2, IID_IFilterMapper2);
    static const REGPINTYPES types[] = {{&MEDIATYPE_Audio, &GUID_NULL}};
    // Writable arrays, because the pin name field is not a pointer to const.
    static WCHAR input[] = u"Input";
    static WCHAR output[] = u"Output";
    const REGFILTERPINS pins[] = {{input, FALSE, FALSE, FALSE, FALSE, &CLSID_NULL, u"Output", 1, types},
                                  {output, FALSE, TRUE, FALSE, FALSE, &CLSID_NULL, u"Input", 1, types}};
    const REGFILTER2 registration = {1, merit, 2, pins};
    EXPECT_EQ(mapper->RegisterFilter(CLSID_TestPassThrough, u"Test pass-through", nullptr, nullptr, nullptr, &registration), S_OK);
    mapper->Release();
}

void UnregisterPassThrough()
{
    IFilterMapper2* mapper = Create<IFilterMapper2>(CLSID_FilterMapper2, IID_IFilterMapper2);
    EXPECT_EQ(mapper->UnregisterFilter(nullptr, nullptr, CLSID_TestPassThrough), S_OK);
    EXPECT_EQ(mapper->UnregisterFilter(nullptr, nullptr, CLSID_TestPassThrough), HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
    mapper->Release();
}

TEST_F(FileGraph, ConnectInsertsARegisteredFilterButNeverOneMarkedDoNotUse)
{
    // Makes the class creatable in this process, so the graph can build the filter once the mapper
    // names it.
    platform::com::RegisterBuiltInClass(CLSID_TestPassThrough, CreatePassThrough);
    const std::string input = folder + "/in.wav";
    WriteFile(input, Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", Samples(Ramp(200)))));
    ASSERT_EQ(Load(input, folder + "/out.wav"), S_OK);
    HRESULT hr = S_OK;
    auto* sink = new CPickySink(nullptr, &hr);
    IBaseFilter* sinkFilter = nullptr;
    // The query adds the reference that keeps sink alive; releasing sinkFilter at the end gives it
    // up.
    sink->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&sinkFilter));
    ASSERT_EQ(graph->AddFilter(source, u"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(sinkFilter, u"Sink"), S_OK);
    IPin* out = Pin(source, u"Output");
    IPin* in = Pin(sinkFilter, u"In");

    RegisterPassThrough(MERIT_DO_NOT_USE);
    // With MERIT_DO_NOT_USE the mapper entry exists but the graph must not try it, so the
    // connection fails and no filter is left behind.
    EXPECT_TRUE(FAILED(graph->Connect(out, in)));
    IBaseFilter* inserted = nullptr;
    EXPECT_EQ(graph->FindFilterByName(u"Test pass-through", &inserted), VFW_E_NOT_FOUND);

    RegisterPassThrough(MERIT_NORMAL);
    ASSERT_EQ(graph->Connect(out, in), S_OK);
    ASSERT_EQ(graph->FindFilterByName(u"Test pass-through", &inserted), S_OK);
    IPin* peer = nullptr;
    ASSERT_EQ(in->ConnectedTo(&peer), S_OK);
    PIN_INFO info{};
    peer->QueryPinInfo(&info);
    EXPECT_EQ(info.pFilter, inserted);
    info.pFilter->Release();
    peer->Release();
    inserted->Release();

    // The mapper entry does not belong to this graph, so it is removed here to keep later tests
    // unaffected.
    UnregisterPassThrough();
    out->Release();
    in->Release();
    sinkFilter->Release();
}

// --- Allocator ---

TEST(MemAllocator, HandsOutItsBuffersAndWakesWaitersOnDecommit)
{
    HRESULT hr = S_OK;
    auto* allocator = new CMemAllocator("test", nullptr, &hr);
    allocator->NonDelegatingAddRef();
    IMediaSample* sample = nullptr;
    EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), VFW_E_NOT_COMMITTED);
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    // One buffer of 1000 bytes, alignment 16 and no prefix: (1000 + 15) / 16 is 63, and 63 times
    // 16 gives 1008.
    ALLOCATOR_PROPERTIES request = {1, 1000, 16, 0}, actual{};
    ASSERT_EQ(allocator->SetProperties(&request, &actual), S_OK);
    EXPECT_EQ(actual.cbBuffer, 1008) << "rounded up to the alignment";
    ASSERT_EQ(allocator->Commit(), S_OK);
    EXPECT_EQ(allocator->SetProperties(&request, &actual), VFW_E_ALREADY_COMMITTED);
    ASSERT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, 0), S_OK);
    BYTE* data = nullptr;
    sample->GetPointer(&data);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    EXPECT_EQ(sample->SetActualDataLength(2000), VFW_E_BUFFER_OVERFLOW);
    IMediaSample* second = nullptr;
    // The only buffer is out, so a call that may not wait gives up at once.
    EXPECT_EQ(allocator->GetBuffer(&second, nullptr, nullptr, AM_GBF_NOWAIT), VFW_E_TIMEOUT);

    std::atomic<HRESULT> waited{S_OK};
    std::thread waiter([&] {
        IMediaSample* blocked = nullptr;
        waited = allocator->GetBuffer(&blocked, nullptr, nullptr, 0);
        if (blocked)
            blocked->Release();
    });
    // Whichever comes first, the waiter ends: a returned buffer or the decommit.
    allocator->Decommit();
    waiter.join();
    // sample still holds the one buffer, so the waiter can end only through the decommit, whether
    // it was already waiting or had yet to call.
    EXPECT_EQ(waited.load(), VFW_E_NOT_COMMITTED);
    sample->Release(); // the last buffer back frees the memory
    // The test's own reference has kept the allocator alive past the sample's return; dropping it
    // ends the allocator.
    allocator->NonDelegatingRelease();
}

} // namespace
