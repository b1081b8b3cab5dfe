// The graph's log: a readable line per operation, written to the file
// handle the application passes, and nothing once the handle is cleared.
#include "WavTestFiles.h"

#include <dshow.h>
#include <winbase.h>
#include <vantor_test/ScratchEnvironment.h>

#include <gtest/gtest.h>

namespace {

using namespace media_test;

// Builds a graph by hand with a source filter, a WAV writer filter and one connection between
// their pins, while the log is attached. The log is then detached, one more operation is run, and
// the text is read back from disk.
TEST(GraphLog, RecordsWhatTheGraphDoesAndStopsWhenCleared)
{
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    const std::string folder = vantor_test::MakeScratchSubfolder("graph-log");
    const std::string input = folder + "/in.wav";
    // 400 bytes of data are 100 whole frames, since a stereo 16-bit frame takes 4 bytes.
    WriteFile(input, Riff(Chunk("fmt ", PcmFormat(2, 44100, 16)) + Chunk("data", std::string(400, '\x01'))));
    HANDLE log = platform::files::OpenHostFile((folder + "/graph.log").c_str(), GENERIC_WRITE, CREATE_ALWAYS, 0);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);

    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    // The handle travels as an integer, and the test still owns it: it is the test that closes it
    // below.
    ASSERT_EQ(graph->SetLogFile(reinterpret_cast<DWORD_PTR>(log)), S_OK);
    IBaseFilter* source = nullptr;
    // Widening byte by byte gives the right UTF-16 only while the scratch path is plain ASCII.
    ASSERT_EQ(graph->AddSourceFilter(std::u16string(input.begin(), input.end()).c_str(), u"Source", &source), S_OK);
    IBaseFilter* writer = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_WavFileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&writer)),
              S_OK);
    ASSERT_EQ(graph->AddFilter(writer, u"Writer"), S_OK);
    IPin *out = nullptr, *in = nullptr;
    source->FindPin(u"Output", &out);
    writer->FindPin(u"Input", &in);
    ASSERT_EQ(graph->Connect(out, in), S_OK);
    // Detaching comes before CloseHandle, so the graph is not left with a closed handle to write
    // to.
    ASSERT_EQ(graph->SetLogFile(0), S_OK);
    graph->Disconnect(in); // after the log was cleared: not recorded
    CloseHandle(log);

    const std::string text = ReadFile(folder + "/graph.log");
    // The single Connect call must leave two lines, one for the direct attempt and one for the
    // whole call. Each line ends in CR LF after the HRESULT as eight hex digits. The search
    // ignores the order of the lines and tolerates others between them.
    for (const char* line : {"AddFilter \"Source\": 0x00000000\r\n", "AddFilter \"Writer\": 0x00000000\r\n",
                             "ConnectDirect Source.Output -> Writer.Input: 0x00000000\r\n",
                             "Connect Source.Output -> Writer.Input: 0x00000000\r\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "in:\n" << text;
    EXPECT_EQ(text.find("Disconnect"), std::string::npos);

    // Every interface has to be released before CoUninitialize; the pins go first, then the
    // filters, then the graph.
    for (IUnknown* object : std::initializer_list<IUnknown*>{out, in, source, writer, graph})
        object->Release();
    CoUninitialize();
}

} // namespace
