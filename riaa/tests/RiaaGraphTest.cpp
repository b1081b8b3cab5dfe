// The filter in a running graph, as riaa-eq and the panel use it: created
// through COM after registration, between the file source and writer.
#include "CRiaaEqualizer.h"
#include "RiaaSignals.h"

#include <IRiaaQuality.h>
#include <dshow.h>
#include <vantor_test/ScratchEnvironment.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

namespace {

// Builds the plain 44-byte PCM header followed by the samples. The samples are appended as they
// lie in memory, which is right on a little-endian machine.
std::string WaveFile(const std::vector<int16_t>& samples, int channels, int rate)
{
    // Writes the low byte first: 48000, which is 0xBB80, in 4 bytes becomes 80 BB 00 00.
    auto le = [](std::string* out, uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    std::string file = "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: 4 for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    le(&file, static_cast<uint32_t>(36 + samples.size() * 2), 4);
    file += "WAVEfmt ";
    le(&file, 16, 4);
    le(&file, 1, 2);
    le(&file, static_cast<uint32_t>(channels), 2);
    le(&file, static_cast<uint32_t>(rate), 4);
    // Bytes per second: 48000 Hz with 2 channels of 2 bytes gives 192000.
    le(&file, static_cast<uint32_t>(rate * channels * 2), 4);
    le(&file, static_cast<uint32_t>(channels * 2), 2);
    le(&file, 16, 2);
    file += "data";
    le(&file, static_cast<uint32_t>(samples.size() * 2), 4);
    file.append(reinterpret_cast<const char*>(samples.data()), samples.size() * 2);
    return file;
}

// Skips a fixed 44 bytes instead of walking the chunks, so it suits files with the same header
// layout as WaveFile writes. A file that is missing or holds no more than a header gives an empty
// vector, which then fails the comparison.
std::vector<int16_t> DataOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<int16_t> samples(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    if (!samples.empty())
        std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// FindPin hands out a reference that passes to the caller, who must release it.
IPin* Pin(IBaseFilter* filter, const char16_t* name)
{
    IPin* pin = nullptr;
    EXPECT_EQ(filter->FindPin(name, &pin), S_OK);
    return pin;
}

TEST(RiaaGraph, EqualisesAFileBetweenTheFileFilters)
{
    // S_OK rather than mere success: COM must not have been initialised on this thread before.
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    HMODULE module = LoadLibraryA((std::string(VANTOR_BINARY_DIR) + "/bin/QX_RIAA.ax").c_str());
    ASSERT_TRUE(module);
    auto registerServer =
        reinterpret_cast<HRESULT(STDMETHODCALLTYPE*)()>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    // Has to come before the filter is created below, since CoCreateInstance finds the class
    // through the registry.
    ASSERT_EQ(registerServer(), S_OK);

    const std::string folder = vantor_test::MakeScratchSubfolder("riaa-graph");
    const std::vector<int16_t> input = riaa_test::StereoNoise(150000, 20000, 23); // several source buffers
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the source filter opens it.
        std::ofstream(folder + "/in.wav", std::ios::binary) << WaveFile(input, 2, 48000);
    }

    IGraphBuilder* graph = nullptr;
    IBaseFilter *source = nullptr, *riaa = nullptr, *writer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, reinterpret_cast<void**>(&graph)), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_WavFileSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&source)), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_WavFileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&writer)), S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&riaa)), S_OK);

    IFileSourceFilter* sourceFile = nullptr;
    IFileSinkFilter* writerFile = nullptr;
    source->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&sourceFile));
    writer->QueryInterface(IID_IFileSinkFilter, reinterpret_cast<void**>(&writerFile));
    const std::string in = folder + "/in.wav", out = folder + "/out.wav";
    // Widens the path byte by byte, which is correct for ASCII paths.
    ASSERT_EQ(sourceFile->Load(std::u16string(in.begin(), in.end()).c_str(), nullptr), S_OK);
    ASSERT_EQ(writerFile->SetFileName(std::u16string(out.begin(), out.end()).c_str(), nullptr), S_OK);
    sourceFile->Release();
    writerFile->Release();

    ASSERT_EQ(graph->AddFilter(source, u"Source"), S_OK);
    ASSERT_EQ(graph->AddFilter(riaa, u"RIAA"), S_OK);
    ASSERT_EQ(graph->AddFilter(writer, u"Writer"), S_OK);
    // The output offers the input's type only, so it cannot connect first.
    IPin *sourceOut = Pin(source, u"Output"), *riaaIn = Pin(riaa, u"Input"), *riaaOut = Pin(riaa, u"Output"),
         *writerIn = Pin(writer, u"Input");
    EXPECT_TRUE(FAILED(graph->Connect(riaaOut, writerIn))) << "no input type yet, so nothing to offer";
    // Once the input is connected the filter knows its type and can offer it downstream, so the
    // connection refused above now succeeds.
    ASSERT_EQ(graph->Connect(sourceOut, riaaIn), S_OK);
    ASSERT_EQ(graph->Connect(riaaOut, writerIn), S_OK);

    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events));
    ASSERT_EQ(control->Run(), S_OK);
    LONG code = 0;
    // INFINITE becomes -1 in the cast, which means to wait with no time limit until the graph
    // completes or fails.
    ASSERT_EQ(events->WaitForCompletion(static_cast<LONG>(INFINITE), &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
    ASSERT_EQ(control->Stop(), S_OK);

    CRiaaEqualizer equalizer;
    // The flag is TRUE because a new filter starts in high quality and nothing here changes it.
    equalizer.SetCoefficients(CRiaaCoefficients::ForSampleRate(48000, TRUE));
    std::vector<int16_t> expected = input;
    equalizer.ProcessBuffer(expected.data(), expected.size(), 2);
    // The expected samples come from one call over all 150000 frames, while the graph delivers
    // them in several buffers. Equality to the bit therefore also shows that the state carries
    // over buffer borders and that no sample is lost or added.
    EXPECT_EQ(DataOf(out), expected);

    // Everything has to be released before CoUninitialize. The pins and control interfaces go
    // first, the graph last.
    for (IUnknown* object : std::initializer_list<IUnknown*>{events, control, sourceOut, riaaIn, riaaOut, writerIn, source,
                                                             riaa, writer, graph})
        object->Release();
    CoUninitialize();
}

} // namespace
