/*
 * Carries out the wave-driver requests of one card and connects its streams to the engine's
 * rendering. Caps are answered here, topology and controls by the mixer, and other codes go to
 * StreamRequest, which opens a stream or finds one by its id. While the engine renders, the same
 * map of streams is walked to mix playing streams into the speakers and to feed the capture
 * streams. Rendered output also goes to the tap and the host device when they exist, and EndRender
 * flushes both.
 */
#include "CWaveDevice.h"

#include <cstring>

namespace driver {

namespace {

constexpr size_t MAX_STREAMS = 32;

// Copies the fixed block at the head of the input and fails when the input is shorter or absent. A
// longer input passes, because stream data and control values follow their block. Copying also
// means that pbIn need not be aligned for T.
template <typename T>
bool ReadBlock(const tagDEVICE_REQUEST& request, T* block)
{
    if (request.cbIn < sizeof(T) || !request.pbIn)
        return false;
    std::memcpy(block, request.pbIn, sizeof(T));
    return true;
}

} // namespace

CWaveDevice::CWaveDevice(const tagCARD_STATE& state, ECardModel eModel, BOOL bDigitalLine, DWORD digitalChannel,
                         BOOL bExtensiblePrimary, const std::string& tapPath, const std::string& hostDevice)
    : m_State(state), m_eModel(eModel), m_dwDigitalChannel(digitalChannel), m_bExtensiblePrimary(bExtensiblePrimary),
      m_Mixer(eModel, bDigitalLine, digitalChannel)
{
    if (!tapPath.empty())
        m_pTap = std::make_unique<COutputTap>(tapPath);
    if (!hostDevice.empty()) {
        // A host output that did not open is dropped at once, so a non-null m_pHost means a device
        // that opened; HasHostOutput, WantsOutput and Output rely on that.
        m_pHost = std::make_unique<CHostOutput>(hostDevice);
        if (!m_pHost->IsOpen())
            m_pHost.reset();
    }
}

DWORD CWaveDevice::Request(tagDEVICE_REQUEST& request, tagCARD_STATE& state)
{
    switch (request.dwCode) {
    case IOCTL_WAVE_GET_CAPS: {
        const tagWAVE_CAPS caps{m_bExtensiblePrimary ? DWORD{WAVE_CAPS_EXTENSIBLE_PRIMARY} : 0, 6, {}};
        return Reply(request, &caps, sizeof caps);
    }
    case IOCTL_WAVE_GET_TOPOLOGY:
        return m_Mixer.Topology(request);
    case IOCTL_WAVE_GET_CONTROL: {
        tagWAVE_CONTROL_REQUEST control;
        if (!ReadBlock(request, &control))
            return ERROR_INVALID_PARAMETER;
        return m_Mixer.GetControl(state, control.dwControlID, control.cValues, request);
    }
    case IOCTL_WAVE_SET_CONTROL: {
        tagWAVE_CONTROL_REQUEST control;
        // The count is bounded before it is multiplied, which keeps the values within the array
        // below. The input must be exactly the block plus its values: two values need sizeof
        // control + 8 bytes.
        if (!ReadBlock(request, &control) || control.cValues == 0 || control.cValues > 64 ||
            request.cbIn != sizeof control + control.cValues * sizeof(DWORD))
            return ERROR_INVALID_PARAMETER;
        DWORD values[64];
        std::memcpy(values, request.pbIn + sizeof control, control.cValues * sizeof(DWORD));
        return m_Mixer.SetControl(state, control.dwControlID, values, control.cValues);
    }
    default:
        return StreamRequest(request);
    }
}

DWORD CWaveDevice::StreamRequest(tagDEVICE_REQUEST& request)
{
    if (request.dwCode == IOCTL_WAVE_OPEN_STREAM) {
        tagWAVE_OPEN_REQUEST open;
        if (!ReadBlock(request, &open) || !CWaveStream::IsValidOpen(open))
            return ERROR_INVALID_PARAMETER;
        if (m_apStreams.size() >= MAX_STREAMS)
            return ERROR_NOT_ENOUGH_MEMORY;
        const DWORD id = m_dwNextStream++;
        // The id is handed over before the stream exists, so a reply that fails leaves no open
        // stream whose id the caller never got.
        if (const DWORD status = Reply(request, &id, sizeof id))
            return status;
        m_apStreams[id] = std::make_unique<CWaveStream>(open);
        return ERROR_SUCCESS;
    }
    tagWAVE_STREAM_REQUEST block;
    if (!ReadBlock(request, &block))
        return ERROR_INVALID_PARAMETER;
    const auto found = m_apStreams.find(block.dwStream);
    if (found == m_apStreams.end())
        return ERROR_INVALID_HANDLE;
    CWaveStream& stream = *found->second;
    switch (request.dwCode) {
    case IOCTL_WAVE_CLOSE_STREAM:
        m_apStreams.erase(found);
        return ERROR_SUCCESS;
    case IOCTL_WAVE_WRITE: {
        // ReadBlock has shown that cbIn holds the block, so the subtraction cannot wrap. A FIFO
        // may take fewer bytes than offered; the reply tells the caller how many went in.
        const long taken = stream.Write(request.pbIn + sizeof block, request.cbIn - static_cast<DWORD>(sizeof block),
                                        block.dwValue);
        if (taken < 0)
            return ERROR_INVALID_PARAMETER;
        const DWORD accepted = static_cast<DWORD>(taken);
        return Reply(request, &accepted, sizeof accepted);
    }
    case IOCTL_WAVE_READ:
        if (!stream.IsCapture() || (request.cbOut > 0 && !request.pbOut))
            return ERROR_INVALID_PARAMETER;
        request.cbReturned = stream.Read(request.pbOut, request.cbOut);
        return ERROR_SUCCESS;
    case IOCTL_WAVE_PLAY:
        if (block.dwValue > WAVE_PLAY_LOOPING)
            return ERROR_INVALID_PARAMETER;
        stream.Play(block.dwValue == WAVE_PLAY_LOOPING);
        return ERROR_SUCCESS;
    case IOCTL_WAVE_STOP:
        stream.Stop();
        return ERROR_SUCCESS;
    case IOCTL_WAVE_SET_POSITION:
        return stream.SetPosition(block.dwValue) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    case IOCTL_WAVE_GET_STATE: {
        const tagWAVE_STREAM_STATE state = stream.State();
        return Reply(request, &state, sizeof state);
    }
    // Reached only with the id of an open stream; without one, an unknown code fails earlier as a
    // bad parameter or handle.
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

// True when a stream was playing as its turn came, even if its queue had run dry and it added
// nothing.
bool CWaveDevice::RenderPlayback(size_t count, uint32_t sampleRate, float* const afSpeakers[SPEAKERS])
{
    bool any = false;
    for (auto& [id, stream] : m_apStreams) {
        if (stream->IsCapture() || !stream->IsPlaying())
            continue;
        stream->Render(count, sampleRate, afSpeakers);
        any = true;
    }
    return any;
}

// Gives the card channel to record from, with the same numbers as the mixer's source lines. Models
// other than Vantor, and record sources not listed here, give -1.
int CWaveDevice::RecordChannel() const
{
    if (m_eModel != ECardModel::Vantor)
        return -1;
    switch (m_State.Instance.Vantor.lRecordSource) {
    case VANTOR_REC_CD:
        return 5;
    case VANTOR_REC_LINE:
        return 6;
    case VANTOR_REC_PHONO_MIC:
        return 7;
    case VANTOR_REC_DIGITAL:
        return static_cast<int>(m_dwDigitalChannel);
    default:
        return -1;
    }
}

// Output captures are left out, since they take the rendered speakers and are reported by
// WantsOutput instead.
bool CWaveDevice::IsCapturing() const
{
    for (const auto& [id, stream] : m_apStreams) {
        if (stream->IsCapture() && !stream->IsOutputCapture() && stream->IsPlaying())
            return true;
    }
    return false;
}

bool CWaveDevice::WantsOutput() const
{
    if (m_pTap || m_pHost)
        return true;
    for (const auto& [id, stream] : m_apStreams) {
        if (stream->IsOutputCapture() && stream->IsPlaying())
            return true;
    }
    return false;
}

void CWaveDevice::Capture(size_t count, uint32_t sampleRate, const float* afLeft, const float* afRight)
{
    const float* sides[2] = {afLeft, afRight};
    for (auto& [id, stream] : m_apStreams) {
        // Playback and stopped streams need no test here, because CWaveStream::Capture returns at
        // once for them.
        if (!stream->IsOutputCapture())
            stream->Capture(count, sampleRate, sides, 2);
    }
}

void CWaveDevice::Output(size_t count, uint32_t sampleRate, const float* const afOutputs[SPEAKERS])
{
    if (m_pTap)
        m_pTap->Append(afOutputs, count, sampleRate);
    if (m_pHost)
        m_pHost->Append(afOutputs, count, sampleRate);
    for (auto& [id, stream] : m_apStreams) {
        if (stream->IsOutputCapture())
            stream->Capture(count, sampleRate, afOutputs, SPEAKERS);
    }
}

void CWaveDevice::EndRender()
{
    if (m_pTap)
        m_pTap->Flush();
    if (m_pHost)
        m_pHost->Flush();
}

} // namespace driver
