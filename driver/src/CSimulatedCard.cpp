/*
 * Simulates a sound card as one block of settings, m_State, beside an audio engine and a wave
 * device. Control takes each request under m_mutex, renders the samples already due with the old
 * settings, then passes the request to the wave device, the custom handler or FixedRequest. If the
 * state changed, a keeper callback stores it, and a failing keeper makes Control put the earlier
 * state back. MixParams turns the settings into gains for the engine, and UpdateCurrentRate keeps
 * the engine's rate in step with the clock settings.
 */
#include "CSimulatedCard.h"

#include "CWaveDevice.h"

#include <platform/clock.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace driver {

namespace {

// DMA buffer latencies in milliseconds and ASIO buffer sizes in samples
// that the card offers.
constexpr LONG BUF_LATENCIES[] = {2, 4, 8, 16, 32, 64};
constexpr LONG ASIO_LATENCIES[] = {64, 128, 256, 512, 1024, 2048};
// Rates the internal clock can be set to. An external rate is not looked up here:
// UpdateCurrentRate takes it as it is.
constexpr LONG SAMPLE_RATES[] = {8000, 9600, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000, 88200, 96000};
// Also the divisor in MixParams: a pan of 100 sends a side wholly to the opposite output.
constexpr LONG PAN_MAX = 100;
constexpr LONG DEFAULT_RATE = 48000;

template <size_t N>
bool Contains(const LONG (&list)[N], LONG value)
{
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

template <size_t N>
DWORD ReplyList(tagDEVICE_REQUEST& request, const LONG (&list)[N])
{
    if (request.cbOut < sizeof(LONG))
        return ERROR_INSUFFICIENT_BUFFER;
    // A short buffer gets as many whole entries as fit, from the start of the list, and cbReturned
    // tells the caller how many bytes that was.
    const DWORD count = std::min<DWORD>(request.cbOut / sizeof(LONG), N);
    std::memcpy(request.pbOut, list, count * sizeof(LONG));
    request.cbReturned = count * sizeof(LONG);
    return ERROR_SUCCESS;
}

// Each step attenuates by half a decibel, so a higher index is quieter: 0 gives 1.0, 12 gives -6
// dB or about 0.5, 40 gives 0.1.
float VolumeGain(LONG index) { return static_cast<float>(std::pow(10.0, -index * 0.5 / 20.0)); }
// Takes tenths of a decibel, with the sign kept: -200 is -20 dB and gives 0.1, 60 is +6 dB and
// gives about 2.
float TenthsDbGain(LONG tenths) { return static_cast<float>(std::pow(10.0, tenths / 200.0)); }

// A channel identifier's parts; false when they name no fader.
bool SplitChannel(DWORD channel, DWORD* index, DWORD* side)
{
    *index = channel >> 16;
    *side = channel & 0xFFFF;
    // The index is the high word and the side the low one: 0x00050002 is index 5, side 2. The
    // master index passes here, so a caller with nothing to set on the master must refuse it
    // itself.
    return *index <= CHANNEL_MASTER && *side >= SIDE_LEFT && *side <= SIDE_BOTH;
}

// The tap of the first card is the path itself; further cards insert
// "-2", "-3"... before the extension.
std::string TapPathOf(const std::string& path, int index)
{
    if (path.empty() || index == 0)
        return path;
    const size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory, so the suffix then goes at the end: for
    // card 1, "/a.b/out" becomes "/a.b/out-2" and "/a.b/out.wav" becomes "/a.b/out-2.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-" + std::to_string(index + 1) + path.substr(dot);
}

} // namespace

// Copies the whole value or nothing, unlike ReplyList, which shortens its answer. cbReturned is
// written only on success.
DWORD Reply(tagDEVICE_REQUEST& request, const void* data, DWORD size)
{
    if (request.cbOut < size || (size > 0 && !request.pbOut))
        return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(request.pbOut, data, size);
    request.cbReturned = size;
    return ERROR_SUCCESS;
}

CSimulatedCard::CSimulatedCard(int index, DWORD cardHandle, const tagCARD_CONFIG& config,
                               const CDriverConfig& driverConfig)
    : m_nIndex(index),
      m_dwCardHandle(cardHandle),
      m_eModel(config.eModel),
      m_Config(config),
      m_bWaveDriversHeld(driverConfig.m_bWaveDriversHeld)
{
    // Comes first because the wave device is handed m_State and the engine is started at the rate
    // found in it.
    ResetToDefaults();
    for (int channel = 0; channel < SNDHW_CHANNELS; ++channel) {
        for (int side = 0; side < 2; ++side) {
            // A signal that cannot be made (unreadable WAV file) stays silent;
            // the daemon and the embedded loader check signals up front.
            auto source = CSignalSource::Create(driverConfig.m_aSignals[channel][side], side,
                                                static_cast<uint32_t>(index * 64 + channel * 2 + side), nullptr);
            if (source)
                m_Engine.SetSource(channel, side, std::move(source));
        }
    }
    const bool extendedDigital = m_Config.dwExtension == 0x100000 || m_Config.dwExtension == 0x200000;
    // Each card gets a tap path of its own, so two cards do not write over one file, while the
    // host device is named to card 0 only.
    m_pWave = std::make_unique<CWaveDevice>(m_State, m_eModel, driverConfig.m_bDigitalSourceLine,
                                            extendedDigital ? 9 : 8, driverConfig.m_bExtensiblePrimary,
                                            TapPathOf(driverConfig.m_strOutputTap, index),
                                            index == 0 ? driverConfig.m_strHostOutput : std::string());
    m_Engine.SetWave(m_pWave.get());
    m_Engine.Start(static_cast<uint32_t>(m_State.Instance.lCurrentRate), platform::clock::NowMicroseconds());
    // Counts the defaults as already stored, so KeepIfChanged writes nothing until the state
    // really differs from them.
    m_Kept = m_State;
}

// The keeper is called with m_mutex held, so it must not wait for another thread that needs this
// card.
void CSimulatedCard::SetKeeper(CardStateKeeper keeper)
{
    std::lock_guard lock(m_mutex);
    m_keeper = std::move(keeper);
}

// Stores changes that did not come through Control, such as a new external rate, which
// SetExternalRate leaves unwritten. m_Kept moves on only after success, so a failed write is tried
// again at the next call.
DWORD CSimulatedCard::KeepIfChanged()
{
    std::lock_guard lock(m_mutex);
    if (!m_keeper || std::memcmp(&m_Kept, &m_State, sizeof m_State) == 0)
        return ERROR_SUCCESS;
    const DWORD status = m_keeper(m_nIndex, m_State);
    if (status == ERROR_SUCCESS)
        m_Kept = m_State;
    return status;
}

// Called by Control with the mutex held. The restored state already names the old rate while the
// engine may still run at the new one; UpdateCurrentRate brings the engine back.
void CSimulatedCard::RevertTo(const tagCARD_STATE& state, ECardModel model)
{
    m_State = state;
    m_eModel = model;
    UpdateCurrentRate();
}

CSimulatedCard::~CSimulatedCard() = default;

// Takes no lock itself; the request handlers call it with the mutex already held by Control.
bool CSimulatedCard::WaveDriversBusy() const { return m_bWaveDriversHeld || m_pWave->HasOpenStreams(); }

// Rebuilds the whole state for the current model, so m_eModel and m_Config must be set before the
// call.
void CSimulatedCard::ResetToDefaults()
{
    m_State = tagCARD_STATE{};
    m_State.dwFormat = CARD_STATE_FORMAT;
    m_State.dwSubsystemId = SubsystemIdOf(m_eModel);
    tagHW_INFO& hw = m_State.HwInfo;
    hw.nProInCodecs = 4;
    hw.nProOutCodecs = 4;
    hw.lSpdifInCodec = 1;
    hw.lSpdifOutCodec = 1;
    hw.lClockSource = SNDHW_CLOCK_INTERNAL;
    hw.lSampleRate = DEFAULT_RATE;
    hw.lMpuPort0Avail = 1;
    hw.lMpuPort1Avail = 0;
    hw.lBufLatency = 8;
    tagCUST_HW_INSTANCE_DATA& inst = m_State.Instance;
    inst.lExternalRate = m_Config.lExternalRate;
    inst.lCurrentRate = DEFAULT_RATE;
    inst.lInternalRate = DEFAULT_RATE;
    inst.SpdifStatus.bMode = 1;
    switch (m_eModel) {
    case ECardModel::Vantor:
        inst.Vantor.Surround.lOperation = SURROUND_OP_APPLY;
        inst.Vantor.lRecordSource = VANTOR_REC_MIX;
        inst.Vantor.dwSpeakerConfig = VANTOR_SPEAKERS_2;
        inst.Vantor.dwSourcePos2D = 0x800080; // centre of the plane
        break;
    case ECardModel::Corvex:
        std::fill(std::begin(inst.Corvex.abCodecOutAttenuation), std::end(inst.Corvex.abCodecOutAttenuation), 127);
        break;
    case ECardModel::Tervex:
        std::fill(std::begin(inst.Tervex.abCodecOutAttenuation), std::end(inst.Tervex.abCodecOutAttenuation), 127);
        break;
    default:
        break;
    }
    m_State.lAsioLatency = 256;
    // The clock source is internal at this point, so the rate stays at 48000 even if an external
    // rate is configured. The call only matters when the engine runs at something else.
    UpdateCurrentRate();
}

// --- State access ---

tagHW_INFO CSimulatedCard::HwInfo()
{
    // The copy is made under the lock, so the caller gets one consistent set of values that later
    // requests do not alter.
    std::lock_guard lock(m_mutex);
    return m_State.HwInfo;
}

tagCUST_HW_INSTANCE_DATA CSimulatedCard::InstanceData()
{
    std::lock_guard lock(m_mutex);
    return m_State.Instance;
}

DWORD CSimulatedCard::SubsystemId()
{
    std::lock_guard lock(m_mutex);
    return m_State.dwSubsystemId;
}

// While held, changes of latency, sample rate and clock source are refused just as they are with a
// stream open.
void CSimulatedCard::SetWaveDriversHeld(BOOL bHeld)
{
    std::lock_guard lock(m_mutex);
    m_bWaveDriversHeld = bHeld;
}

void CSimulatedCard::SetExternalRate(LONG lRate)
{
    std::lock_guard lock(m_mutex);
    // Samples up to now belong to the old rate, so they are rendered before the rate can change.
    m_Engine.RenderUntil(platform::clock::NowMicroseconds(), MixParams());
    m_State.Instance.lExternalRate = lRate;
    UpdateCurrentRate();
}

bool CSimulatedCard::SetSignal(int channel, int side, const tagSIGNAL_SPEC& spec, std::string* pstrError)
{
    if (channel < 0 || channel >= SNDHW_CHANNELS || side < 0 || side > 1) {
        if (pstrError)
            *pstrError = "no such input";
        return false;
    }
    // The source is made before the lock is taken, so loading a long WAV file does not hold up
    // requests. On failure the old signal plays on. The seed uses the constructor's formula, so
    // noise set here is the sequence the configuration would have given this input.
    auto source = CSignalSource::Create(spec, side, static_cast<uint32_t>(m_nIndex * 64 + channel * 2 + side), pstrError);
    if (!source)
        return false;
    std::lock_guard lock(m_mutex);
    // Without this, samples that were due before the change would be made from the new source.
    m_Engine.RenderUntil(platform::clock::NowMicroseconds(), MixParams());
    m_Engine.SetSource(channel, side, std::move(source));
    return true;
}

tagCARD_STATE CSimulatedCard::SaveState()
{
    std::lock_guard lock(m_mutex);
    return m_State;
}

void CSimulatedCard::LoadState(const tagCARD_STATE& state)
{
    // A state of another format, with an oversized EEPROM count or an unknown subsystem id is
    // ignored without a report, and the present state stays in force.
    if (state.dwFormat != CARD_STATE_FORMAT || state.cbEeprom > SNDHW_EEPROM_BYTES)
        return;
    const auto model = ModelOfSubsystemId(state.dwSubsystemId);
    if (!model)
        return;
    std::lock_guard lock(m_mutex);
    m_State = state;
    // The loaded state decides the model, so a card can come out of a load as a different one.
    m_eModel = *model;
    // What the hardware itself reports is not the saved copy's to decide.
    m_State.Instance.lExternalRate = m_Config.lExternalRate;
    // A pending Sensaura choice comes into force here, on a load, which is also how Restart
    // applies it.
    m_State.Instance.Vantor.bSensauraStereo = m_State.bPendingSensaura;
    UpdateCurrentRate();
    // The next start makes the same of the kept state: nothing to write.
    m_Kept = m_State;
    m_Engine.ChangeRate(static_cast<uint32_t>(m_State.Instance.lCurrentRate), platform::clock::NowMicroseconds(),
                        MixParams());
}

void CSimulatedCard::Restart()
{
    {
        // The inner scope releases the mutex before SaveState and LoadState, which each take it
        // themselves.
        std::lock_guard lock(m_mutex);
        m_pWave->CloseAllStreams();
    }
    LoadState(SaveState());
}

bool CSimulatedCard::HasHostOutput() const { return m_pWave->HasHostOutput(); }

void CSimulatedCard::RenderNow()
{
    std::lock_guard lock(m_mutex);
    const uint64_t now = platform::clock::NowMicroseconds();
    // The check comes first so that the gains, with their many pow calls, are not worked out when
    // no sample is due.
    if (m_Engine.HasSamplesDue(now))
        m_Engine.RenderUntil(now, MixParams());
}

// --- Requests ---

DWORD CSimulatedCard::Control(tagDEVICE_REQUEST& request)
{
    std::lock_guard lock(m_mutex);
    // Samples up to this moment were made with the settings before this request.
    const uint64_t now = platform::clock::NowMicroseconds();
    if (m_Engine.HasSamplesDue(now))
        m_Engine.RenderUntil(now, MixParams());
    // Copies for undoing the request if the keeper cannot store its result.
    const tagCARD_STATE before = m_State;
    const ECardModel model = m_eModel;
    // Stays in force when a request that is neither sound nor custom brings less than a full
    // tagMIXER_REQUEST. That applies even to codes that only read and ignore the input.
    DWORD status = ERROR_INVALID_PARAMETER;
    if (DEVICE_TYPE_FROM_CTL_CODE(request.dwCode) == FILE_DEVICE_SOUND) {
        status = m_pWave->Request(request, m_State);
    } else if (request.dwCode == IOCTL_SNDHW_CUSTOM) {
        status = CustomRequest(request);
    } else if (request.cbIn >= sizeof(tagMIXER_REQUEST) && request.pbIn) {
        tagMIXER_REQUEST mixer;
        // Copied out, since the caller's buffer need not be aligned for the structure.
        std::memcpy(&mixer, request.pbIn, sizeof mixer);
        status = FixedRequest(request, mixer);
    }
    // Only a change is written: reads and sets to the value in force keep
    // the registry as it is.
    if (status != ERROR_SUCCESS || !m_keeper || std::memcmp(&before, &m_State, sizeof m_State) == 0)
        return status;
    status = m_keeper(m_nIndex, m_State);
    if (status == ERROR_SUCCESS) {
        m_Kept = m_State;
        return ERROR_SUCCESS;
    }
    // What is in force and what is stored must agree, so the change is undone and the reply length
    // cleared along with the error.
    RevertTo(before, model);
    request.cbReturned = 0;
    return status;
}

// Handles the codes with a fixed meaning, under the lock taken by Control. Control does not undo a
// request that fails by itself, so each case must finish its checks before it changes m_State.
DWORD CSimulatedCard::FixedRequest(tagDEVICE_REQUEST& request, const tagMIXER_REQUEST& mixer)
{
    tagHW_INFO& hw = m_State.HwInfo;
    switch (request.dwCode) {
    case IOCTL_SNDHW_GET_HW_INFO:
        return Reply(request, &hw, sizeof hw);
    case IOCTL_SNDHW_SET_MUTE:
        return SetMute(mixer.dwChannel, mixer.dwValue);
    case IOCTL_SNDHW_SET_VOLUME:
        return SetVolume(mixer.dwChannel, mixer.dwValue);
    case IOCTL_SNDHW_SET_PAN:
        return SetPan(mixer.dwChannel, mixer.dwValue);
    case IOCTL_SNDHW_SET_OUTPUT_SRC:
        // These bounds keep the index inside the output source table: outputs 0 to 4, sources 0 to
        // 7.
        if (mixer.dwChannel > 4 || mixer.dwValue > 7)
            return ERROR_INVALID_PARAMETER;
        hw.alOutputSource[mixer.dwChannel] = static_cast<LONG>(mixer.dwValue);
        return ERROR_SUCCESS;
    case IOCTL_SNDHW_SET_CLOCK_SOURCE:
        return SetClockSource(mixer.dwValue);
    case IOCTL_SNDHW_SET_SAMPLE_RATE:
        return SetSampleRate(mixer.dwValue);
    case IOCTL_SNDHW_SET_BUF_LATENCY:
        // Busy is tested before the value, so even setting the latency already in force is refused
        // while a stream is open.
        if (WaveDriversBusy())
            return SNDHW_ERR_DRIVER_BUSY;
        if (!Contains(BUF_LATENCIES, static_cast<LONG>(mixer.dwValue)))
            return SNDHW_ERR_BUF_LATENCY;
        hw.lBufLatency = static_cast<LONG>(mixer.dwValue);
        return ERROR_SUCCESS;
    case IOCTL_SNDHW_GET_BUF_LATENCY_LIST:
        return ReplyList(request, BUF_LATENCIES);
    case IOCTL_SNDHW_GET_ASIO_LATENCY_LIST:
        return ReplyList(request, ASIO_LATENCIES);
    case IOCTL_SNDHW_SET_ASIO_LATENCY:
        if (WaveDriversBusy())
            return SNDHW_ERR_DRIVER_BUSY;
        // An ASIO size outside the list is answered with the same code as a bad DMA latency.
        if (!Contains(ASIO_LATENCIES, static_cast<LONG>(mixer.dwValue)))
            return SNDHW_ERR_BUF_LATENCY;
        m_State.lAsioLatency = static_cast<LONG>(mixer.dwValue);
        return ERROR_SUCCESS;
    case IOCTL_SNDHW_GET_ASIO_LATENCY:
        return Reply(request, &m_State.lAsioLatency, sizeof(LONG));
    case IOCTL_SNDHW_GET_WAVE_GANG: {
        // Widened because the state holds a BYTE while the reply is a LONG.
        const LONG gang = m_State.bWaveGang;
        return Reply(request, &gang, sizeof gang);
    }
    case IOCTL_SNDHW_SET_WAVE_GANG:
        if (mixer.dwValue > 1)
            return ERROR_INVALID_PARAMETER;
        m_State.bWaveGang = static_cast<BYTE>(mixer.dwValue);
        return ERROR_SUCCESS;
    case IOCTL_SNDHW_GET_PEAK_METERS: {
        // Tested before TakePeaks, so a request that cannot be answered does not reach the meters.
        if (request.cbOut < sizeof(LONG) || !request.pbOut)
            return ERROR_INSUFFICIENT_BUFFER;
        const auto meters = m_Engine.TakePeaks(m_State.Instance.DigitalMixer.bDisplayPostValues);
        // A smaller buffer gets the first meters only.
        const DWORD count = std::min<DWORD>(request.cbOut / sizeof(LONG), CAudioEngine::METERS);
        std::memcpy(request.pbOut, meters.data(), count * sizeof(LONG));
        request.cbReturned = count * sizeof(LONG);
        return ERROR_SUCCESS;
    }
    default:
        return ERROR_INVALID_FUNCTION;
    }
}

DWORD CSimulatedCard::SetMute(DWORD channel, DWORD value)
{
    DWORD index, side;
    if (!SplitChannel(channel, &index, &side))
        return ERROR_INVALID_PARAMETER;
    if (value > 1)
        return SNDHW_ERR_MUTE;
    tagHW_INFO& hw = m_State.HwInfo;
    const LONG mute = static_cast<LONG>(value);
    // The master has a single mute flag, so the side in the request makes no difference here.
    if (index == CHANNEL_MASTER) {
        hw.lMasterMute = mute;
        return ERROR_SUCCESS;
    }
    // The side is tested bit by bit, so one request can set either side or both.
    if (side & SIDE_LEFT)
        hw.aChannel[index].lMuteLeft = mute;
    if (side & SIDE_RIGHT)
        hw.aChannel[index].lMuteRight = mute;
    return ERROR_SUCCESS;
}

DWORD CSimulatedCard::SetVolume(DWORD channel, DWORD value)
{
    DWORD index, side;
    if (!SplitChannel(channel, &index, &side) || value > SNDHW_VOLUME_INDEX_MAX)
        return ERROR_INVALID_PARAMETER;
    tagHW_INFO& hw = m_State.HwInfo;
    const LONG volume = static_cast<LONG>(value);
    // Unlike its mute, the master's volume is kept separately for left and right, so both cases
    // can share the writes below.
    LONG* left = index == CHANNEL_MASTER ? &hw.lMasterVolumeLeft : &hw.aChannel[index].lVolumeLeft;
    LONG* right = index == CHANNEL_MASTER ? &hw.lMasterVolumeRight : &hw.aChannel[index].lVolumeRight;
    if (side & SIDE_LEFT)
        *left = volume;
    if (side & SIDE_RIGHT)
        *right = volume;
    return ERROR_SUCCESS;
}

DWORD CSimulatedCard::SetPan(DWORD channel, DWORD value)
{
    DWORD index, side;
    // The master has no pan and is refused here, which also keeps the index within aChannel.
    if (!SplitChannel(channel, &index, &side) || index == CHANNEL_MASTER || value > PAN_MAX)
        return ERROR_INVALID_PARAMETER;
    tagHW_CHANNEL& record = m_State.HwInfo.aChannel[index];
    if (side & SIDE_LEFT)
        record.lPanLeft = static_cast<LONG>(value);
    if (side & SIDE_RIGHT)
        record.lPanRight = static_cast<LONG>(value);
    return ERROR_SUCCESS;
}

DWORD CSimulatedCard::SetSampleRate(DWORD rate)
{
    if (WaveDriversBusy())
        return SNDHW_ERR_DRIVER_BUSY;
    if (!Contains(SAMPLE_RATES, static_cast<LONG>(rate)))
        return ERROR_INVALID_PARAMETER;
    m_State.HwInfo.lSampleRate = static_cast<LONG>(rate);
    // Stored even while the card follows an external clock. The card then goes on at the external
    // rate and takes this one up when it returns to the internal clock or loses the lock.
    m_State.Instance.lInternalRate = static_cast<LONG>(rate);
    UpdateCurrentRate();
    return ERROR_SUCCESS;
}

DWORD CSimulatedCard::SetClockSource(DWORD source)
{
    if (source != SNDHW_CLOCK_INTERNAL && source != SNDHW_CLOCK_EXTERNAL)
        return ERROR_INVALID_PARAMETER;
    // Choosing the clock already in use is accepted while busy; only a real switch is refused.
    if (WaveDriversBusy() && static_cast<LONG>(source) != m_State.HwInfo.lClockSource)
        return SNDHW_ERR_MASTER_CLOCK;
    m_State.HwInfo.lClockSource = static_cast<LONG>(source);
    UpdateCurrentRate();
    return ERROR_SUCCESS;
}

// The card runs at the external rate while it is clocked from a locked
// external signal, at its internal setting otherwise.
void CSimulatedCard::UpdateCurrentRate()
{
    const tagCUST_HW_INSTANCE_DATA& inst = m_State.Instance;
    // With 48000 internal and 44100 external, the external clock gives 44100. If there is no sync,
    // the same setting runs at 48000.
    const bool locked = m_State.HwInfo.lClockSource == SNDHW_CLOCK_EXTERNAL && inst.lExternalRate > SNDHW_EXTERNAL_NO_SYNC;
    const LONG rate = locked ? inst.lExternalRate : inst.lInternalRate;
    // Both are compared because they can differ: after a failed store of a change from 48000 to
    // 44100, the restored state says 48000 while the engine is still at 44100.
    if (rate == m_State.Instance.lCurrentRate && static_cast<uint32_t>(rate) == m_Engine.SampleRate())
        return;
    m_State.Instance.lCurrentRate = rate;
    m_Engine.ChangeRate(static_cast<uint32_t>(rate), platform::clock::NowMicroseconds(), MixParams());
}

// Works out every gain afresh from m_State, with nothing cached, so a changed setting counts from
// the next render. The caller must hold the mutex, except in the constructor.
tagMIX_PARAMS CSimulatedCard::MixParams() const
{
    tagMIX_PARAMS params;
    const tagHW_INFO& hw = m_State.HwInfo;
    const tagCUST_HW_INSTANCE_DATA& inst = m_State.Instance;
    for (int channel = 0; channel < SNDHW_CHANNELS; ++channel) {
        const tagHW_CHANNEL& record = hw.aChannel[channel];
        const LONG volumes[2] = {record.lVolumeLeft, record.lVolumeRight};
        const LONG mutes[2] = {record.lMuteLeft, record.lMuteRight};
        const LONG pans[2] = {record.lPanLeft, record.lPanRight};
        for (int side = 0; side < 2; ++side) {
            params.afInputGain[channel][side] = 1.0f;
            params.afFaderGain[channel][side] = mutes[side] ? 0.0f : VolumeGain(volumes[side]);
            // Pan moves a side from its own output towards the other one.
            const float away = static_cast<float>(pans[side]) / PAN_MAX;
            // The two shares add up to 1. A left side panned to 25 goes 0.75 left and 0.25 right;
            // a right side panned to 25 goes 0.25 left and 0.75 right.
            params.afToLeft[channel][side] = side == 0 ? 1.0f - away : away;
            params.afToRight[channel][side] = side == 0 ? away : 1.0f - away;
        }
    }
    // Codec gains of the analog inputs: the product card's inputs 0..5 are
    // the CD, line and phono/mic pairs (channels 5, 6, 7); the codec channels
    // of the other models feed channels 1 upwards.
    auto applyCodecGains = [&](int firstChannel, const LONG* gains, int count) {
        // Inputs come in left and right pairs: with a first channel of 5, input 3 is channel 6,
        // right side. Eight inputs from channel 1 fill channels 1 to 4.
        for (int input = 0; input < count; ++input)
            params.afInputGain[firstChannel + input / 2][input % 2] = TenthsDbGain(gains[input]);
    };
    if (m_eModel == ECardModel::Vantor)
        applyCodecGains(5, inst.Vantor.alCodecInVolume, 6);
    else if (m_eModel == ECardModel::Corvex)
        applyCodecGains(1, inst.Corvex.alCodecInVolume, 8);
    else if (m_eModel == ECardModel::Tervex)
        applyCodecGains(1, inst.Tervex.alCodecInVolume, 2);
    params.afMasterGain[0] = hw.lMasterMute ? 0.0f : VolumeGain(hw.lMasterVolumeLeft);
    params.afMasterGain[1] = hw.lMasterMute ? 0.0f : VolumeGain(hw.lMasterVolumeRight);
    params.bPostFader = inst.DigitalMixer.bDisplayPostValues;
    // Only the Vantor branch below changes these, so on the other models the speaker outputs stay
    // at full gain.
    std::fill(std::begin(params.afOutputGain), std::end(params.afOutputGain), 1.0f);
    if (m_eModel == ECardModel::Vantor) {
        const tagSURROUND_MIXER& surround = inst.Vantor.Surround;
        // Levels and mutes must be listed in the same speaker order as afOutputGain, because one
        // index runs through all three.
        const LONG levels[SPEAKERS] = {surround.lFrontLeft, surround.lFrontRight, surround.lCentre,
                                       surround.lLfe,       surround.lRearLeft,   surround.lRearRight};
        const LONG mutes[SPEAKERS] = {surround.lFrontLeftMute, surround.lFrontRightMute, surround.lCentreMute,
                                      surround.lLfeMute,       surround.lRearLeftMute,   surround.lRearRightMute};
        const float master = surround.lMasterMute ? 0.0f : TenthsDbGain(surround.lMasterLevel);
        // Multiplying gains adds decibels: a master of -60 and a speaker level of -40 tenths make
        // -10 dB, about 0.32. A master mute silences all six speakers.
        for (int speaker = 0; speaker < SPEAKERS; ++speaker)
            params.afOutputGain[speaker] = mutes[speaker] ? 0.0f : master * TenthsDbGain(levels[speaker]);
    }
    return params;
}

} // namespace driver
