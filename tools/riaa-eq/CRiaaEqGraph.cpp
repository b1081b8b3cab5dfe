/*
 * Equalises one WAV file by running a graph of three filters over it. Equalise first sees that
 * QX_RIAA.ax is registered, because the RIAA filter is then created by its class id. It names the
 * files, joins the pins and blocks until the graph has ended. A checked step that fails writes the
 * caller's message and returns, and CComRef releases what was acquired up to then. CheckInput
 * shares no state with Equalise, so a caller wanting its more exact format messages runs it first.
 */
#include "CRiaaEqGraph.h"

#include <IRiaaQuality.h>
#include <dshow.h>
#include <platform/CWavFileReader.h>
#include <platform/com.h>
#include <platform/path.h>
#include <windows.h>

#include <cstdio>

namespace {

// Releases a COM pointer when it goes out of scope.
template <typename T>
class CComRef {
public:
    CComRef() = default;
    ~CComRef()
    {
        if (m_p)
            m_p->Release();
    }
    // A copy would release the same reference a second time.
    CComRef(const CComRef&) = delete;
    CComRef& operator=(const CComRef&) = delete;
    // For calls that store an owned reference. The holder must still be empty, since an old
    // pointer would be overwritten without a release.
    T** Out() { return &m_p; }
    void** OutVoid() { return reinterpret_cast<void**>(&m_p); }
    T* operator->() const { return m_p; }
    T* Get() const { return m_p; }

private:
    T* m_p = nullptr;
};

// Formats a result the usual way, so E_FAIL reads 0x80004005. That is ten characters and a
// terminator, which fits the buffer.
std::string Hex(HRESULT hr)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

std::u16string Wide(const std::string& text)
{
    // A length of -1 makes the count include the terminator: "a.wav" needs 6 units, and the resize
    // below cuts the string to 5. A failed conversion counts 0 and ends as an empty string.
    const int units = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::u16string result(static_cast<size_t>(units > 0 ? units : 1), u'\0');
    if (units > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, result.data(), units);
    result.resize(result.size() - 1);
    return result;
}

// Whether HKEY_CLASSES_ROOT already names this very file as the filter's
// server. Reading commits nothing, so a run that finds the filter in place
// leaves the registry as it was.
bool IsRegisteredAs(const std::string& modulePath)
{
    std::string registered;
    // The module registers the file name it was loaded from, in host form.
    return SUCCEEDED(platform::com::ReadInprocServerPath(CLSID_RiaaFilter, &registered)) &&
           platform::path::ToHost(registered) == platform::path::ToHost(modulePath);
}

// Loads QX_RIAA.ax and registers it, unless this file is registered already.
bool RegisterFilterModule(std::string* error)
{
    HMODULE module = LoadLibraryA("QX_RIAA.ax");
    if (!module) {
        *error = "QX_RIAA.ax was not found beside riaa-eq or in the system folder";
        return false;
    }
    char modulePath[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameA(module, modulePath, MAX_PATH);
    // A length of MAX_PATH means the name was cut off and cannot be compared, so registration goes
    // ahead in that case.
    if (length > 0 && length < MAX_PATH && IsRegisteredAs(modulePath))
        return true;
    typedef HRESULT(STDMETHODCALLTYPE * PFN_REGISTER)();
    auto registerServer = reinterpret_cast<PFN_REGISTER>(reinterpret_cast<void*>(GetProcAddress(module, "DllRegisterServer")));
    if (!registerServer) {
        *error = "QX_RIAA.ax has no DllRegisterServer";
        return false;
    }
    const HRESULT hr = registerServer();
    if (FAILED(hr)) {
        *error = "registering QX_RIAA.ax failed (" + Hex(hr) + ")";
        return false;
    }
    return true;
}

// On success the caller owns the reference stored in pin.
bool FindPin(IBaseFilter* filter, const char16_t* name, IPin** pin, std::string* error)
{
    if (SUCCEEDED(filter->FindPin(name, pin)))
        return true;
    *error = "a filter of the graph has no expected pin";
    return false;
}

} // namespace

bool CRiaaEqGraph::CheckInput(const std::string& path, std::string* error)
{
    CWavFileReader reader;
    if (reader.Open(path, error) != CWavFileReader::EOpenResult::Opened)
        return false;
    // The checks stop at the first mismatch, so an 8-bit mono file is reported for its sample size
    // only.
    const WAVEFORMATEX& format = reader.Layout().format;
    const DWORD rate = format.nSamplesPerSec;
    if (format.wBitsPerSample != 16) {
        *error = path + ": " + std::to_string(format.wBitsPerSample) + "-bit samples; riaa-eq takes 16-bit PCM";
        return false;
    }
    if (format.nChannels != 2 && format.nChannels != 4) {
        *error = path + ": " + std::to_string(format.nChannels) + " channel(s); riaa-eq takes 2 or 4";
        return false;
    }
    if (rate != 44100 && rate != 48000 && rate != 88200 && rate != 96000) {
        *error = path + ": " + std::to_string(rate) + " Hz; riaa-eq takes 44100, 48000, 88200 or 96000 Hz";
        return false;
    }
    return true;
}

bool CRiaaEqGraph::Equalise(const std::string& input, const std::string& output, bool bHighQuality,
                            std::string* error)
{
    if (!RegisterFilterModule(error))
        return false;

    // Locals are destroyed in reverse order, so the pins and extra interfaces are released before
    // the filters, and the graph goes last.
    CComRef<IGraphBuilder> graph;
    CComRef<IBaseFilter> source, riaa, writer;
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder, graph.OutVoid());
    // Each creation runs only if the one before succeeded, so hr keeps the first failure for the
    // message.
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_WavFileSource, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, source.OutVoid());
    if (SUCCEEDED(hr))
        hr = CoCreateInstance(CLSID_WavFileWriter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, writer.OutVoid());
    if (FAILED(hr)) {
        *error = "the platform's filter graph is not available (" + Hex(hr) + ")";
        return false;
    }
    hr = CoCreateInstance(CLSID_RiaaFilter, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IBaseFilter,
                          riaa.OutVoid());
    if (FAILED(hr)) {
        *error = "the RIAA filter could not be created (" + Hex(hr) + ")";
        return false;
    }

    CComRef<IRiaaQuality> quality;
    CComRef<IFileSourceFilter> sourceFile;
    CComRef<IFileSinkFilter> writerFile;
    // The results are not read because a failed query leaves its pointer null, which the test
    // below catches for all three.
    riaa->QueryInterface(IID_IRiaaQuality, quality.OutVoid());
    source->QueryInterface(IID_IFileSourceFilter, sourceFile.OutVoid());
    writer->QueryInterface(IID_IFileSinkFilter, writerFile.OutVoid());
    if (!quality.Get() || !sourceFile.Get() || !writerFile.Get()) {
        *error = "a filter lacks an interface riaa-eq needs";
        return false;
    }
    quality->SetHighQuality(bHighQuality ? TRUE : FALSE);
    // Both files are set before the pins are connected, since connecting is where the input's
    // format is accepted or refused.
    if (FAILED(hr = sourceFile->Load(Wide(input).c_str(), nullptr))) {
        *error = "cannot read " + input + " (" + Hex(hr) + ")";
        return false;
    }
    if (FAILED(hr = writerFile->SetFileName(Wide(output).c_str(), nullptr))) {
        *error = "cannot write " + output + " (" + Hex(hr) + ")";
        return false;
    }

    graph->AddFilter(source.Get(), u"Source");
    graph->AddFilter(riaa.Get(), u"RIAA");
    graph->AddFilter(writer.Get(), u"Writer");
    CComRef<IPin> sourceOut, riaaIn, riaaOut, writerIn;
    // The chain stops at the first missing pin, and the pins found so far are released on return.
    if (!FindPin(source.Get(), u"Output", sourceOut.Out(), error) || !FindPin(riaa.Get(), u"Input", riaaIn.Out(), error) ||
        !FindPin(riaa.Get(), u"Output", riaaOut.Out(), error) || !FindPin(writer.Get(), u"Input", writerIn.Out(), error))
        return false;
    if (FAILED(hr = graph->Connect(sourceOut.Get(), riaaIn.Get()))) {
        *error = "the RIAA filter refused the input's format (" + Hex(hr) + ")";
        return false;
    }
    if (FAILED(hr = graph->Connect(riaaOut.Get(), writerIn.Get()))) {
        *error = "the writer refused the filter's output (" + Hex(hr) + ")";
        return false;
    }

    CComRef<IMediaControl> control;
    CComRef<IMediaEvent> events;
    graph->QueryInterface(IID_IMediaControl, control.OutVoid());
    graph->QueryInterface(IID_IMediaEvent, events.OutVoid());
    if (FAILED(hr = control->Run())) {
        *error = "the graph did not start (" + Hex(hr) + ")";
        return false;
    }
    LONG eventCode = 0;
    // Run returns while the data is still flowing, so the end has to be waited for. INFINITE
    // becomes -1 as a LONG, which means no time limit.
    hr = events->WaitForCompletion(static_cast<LONG>(INFINITE), &eventCode);
    // Stop is called even when the wait failed, and its own result counts as well.
    const HRESULT stopped = control->Stop();
    // The wait also succeeds when the graph ends by an error or abort event, so only EC_COMPLETE
    // is taken as a finished file.
    if (FAILED(hr) || eventCode != EC_COMPLETE || FAILED(stopped)) {
        *error = "equalising stopped early; " + output + " was not written";
        return false;
    }
    return true;
}
