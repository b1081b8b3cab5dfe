// The wave-driver interface: what a sound card's driver offers the
// multimedia system (the Windows mixer, DirectSound, the DirectShow device
// filters) and how the platform reaches it.
//
// A wave device announces itself in the registry as a device of the media
// class (see WAVE_REGISTRY_*). The platform opens the device path named
// there with CreateFileA and sends the requests below with
// DeviceIoControl, so a driver running in this process and one running in a
// daemon answer alike. Word 0 of every request block is the device's
// instance value from its registry entry.
//
// Mixer: the driver describes its lines, controls and multiplexer items as
// fixed records (IOCTL_WAVE_GET_TOPOLOGY) and reads and writes control
// values as arrays of 32-bit values, channel-major as the mixer API lays
// them out.
//
// Streams: a playback stream is either a FIFO (the caller appends, the card
// plays what is queued) or a sound buffer (the caller writes at offsets, the
// card plays it once or in a loop, as a DMA buffer is played); a capture
// stream is a FIFO the card fills with the selected record source. Samples
// are 16-bit PCM at the stream's own rate; the card converts to its rate.
#pragma once

#include <winioctl.h>

#include <cstddef>

#define FILE_DEVICE_SOUND 0x0000001D
#define WAVE_CTL_CODE(function) CTL_CODE(FILE_DEVICE_SOUND, (function), METHOD_BUFFERED, FILE_ANY_ACCESS)

#define IOCTL_WAVE_GET_CAPS WAVE_CTL_CODE(0x8FF)       // in tagWAVE_REQUEST; out tagWAVE_CAPS
#define IOCTL_WAVE_GET_TOPOLOGY WAVE_CTL_CODE(0x900)   // in tagWAVE_REQUEST; out tagWAVE_TOPOLOGY + records
#define IOCTL_WAVE_GET_CONTROL WAVE_CTL_CODE(0x901)    // in tagWAVE_CONTROL_REQUEST; out DWORD values
#define IOCTL_WAVE_SET_CONTROL WAVE_CTL_CODE(0x902)    // in tagWAVE_CONTROL_REQUEST + DWORD values
#define IOCTL_WAVE_OPEN_STREAM WAVE_CTL_CODE(0x910)    // in tagWAVE_OPEN_REQUEST; out DWORD stream id
#define IOCTL_WAVE_CLOSE_STREAM WAVE_CTL_CODE(0x911)   // in tagWAVE_STREAM_REQUEST
#define IOCTL_WAVE_WRITE WAVE_CTL_CODE(0x912)          // in tagWAVE_STREAM_REQUEST + bytes; out DWORD accepted
#define IOCTL_WAVE_READ WAVE_CTL_CODE(0x913)           // in tagWAVE_STREAM_REQUEST; out bytes (whole frames)
#define IOCTL_WAVE_PLAY WAVE_CTL_CODE(0x914)           // in tagWAVE_STREAM_REQUEST (dwValue: WAVE_PLAY_*)
#define IOCTL_WAVE_STOP WAVE_CTL_CODE(0x915)           // in tagWAVE_STREAM_REQUEST
#define IOCTL_WAVE_SET_POSITION WAVE_CTL_CODE(0x916)   // in tagWAVE_STREAM_REQUEST (dwValue: byte offset)
#define IOCTL_WAVE_GET_STATE WAVE_CTL_CODE(0x917)      // in tagWAVE_STREAM_REQUEST; out tagWAVE_STREAM_STATE

// --- Registry entries ---
// Each wave device is a subkey of the media class's key; its values:
//   "DriverDesc"   REG_SZ       the device's friendly name
//   "HardwareID"   REG_MULTI_SZ the device's hardware identifiers
//   "WaveDevice"   REG_SZ       the path to open ("\\.\NAME")
//   "WaveInstance" REG_DWORD    word 0 of every request
#define WAVE_REGISTRY_CLASS_KEY "SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E96C-E325-11CE-BFC1-08002BE10318}"
#define WAVE_REGISTRY_DRIVER_DESC "DriverDesc"
#define WAVE_REGISTRY_HARDWARE_ID "HardwareID"
#define WAVE_REGISTRY_DEVICE "WaveDevice"
#define WAVE_REGISTRY_INSTANCE "WaveInstance"

#define WAVE_NAME_CHARS 64
#define WAVE_SHORT_NAME_CHARS 16

#pragma pack(push, 4)

struct tagWAVE_REQUEST {
    DWORD dwInstance;
};
static_assert(sizeof(tagWAVE_REQUEST) == 4);

#define WAVE_CAPS_EXTENSIBLE_PRIMARY 0x1 // DirectSound's primary buffer takes WAVEFORMATEXTENSIBLE

struct tagWAVE_CAPS {
    DWORD dwFlags;       // WAVE_CAPS_*
    DWORD nMaxChannels;  // of a playback stream
    DWORD dwReserved[2];
};
static_assert(sizeof(tagWAVE_CAPS) == 16);

// --- Mixer topology ---

struct tagWAVE_TOPOLOGY {
    DWORD cDestinations; // lines 0 .. cDestinations-1 are the destinations
    DWORD cLines;        // destinations and sources, tagWAVE_LINE each
    DWORD cControls;     // tagWAVE_CONTROL each, after the lines
    DWORD cItems;        // tagWAVE_ITEM each, after the controls
};
static_assert(sizeof(tagWAVE_TOPOLOGY) == 16);

struct tagWAVE_LINE {
    DWORD dwDestination;
    DWORD dwSource;        // index among its destination's sources; 0xFFFFFFFF for a destination
    DWORD dwLineID;
    DWORD fdwLine;         // MIXERLINE_LINEF_*
    DWORD dwComponentType; // MIXERLINE_COMPONENTTYPE_*
    DWORD cChannels;
    DWORD cConnections;    // sources of a destination
    DWORD cControls;
    char szShortName[WAVE_SHORT_NAME_CHARS];
    char szName[WAVE_NAME_CHARS];
};
static_assert(sizeof(tagWAVE_LINE) == 32 + 16 + 64);

struct tagWAVE_CONTROL {
    DWORD dwControlID;
    DWORD dwLineID;
    DWORD dwControlType;  // MIXERCONTROL_CONTROLTYPE_*
    DWORD fdwControl;     // MIXERCONTROL_CONTROLF_*
    DWORD cMultipleItems; // items of a multiple-item control, else 0
    LONG lMinimum;
    LONG lMaximum;
    DWORD cSteps;
    char szShortName[WAVE_SHORT_NAME_CHARS];
    char szName[WAVE_NAME_CHARS];
};
static_assert(sizeof(tagWAVE_CONTROL) == 32 + 16 + 64);

// One item of a multiple-item control (the recording multiplexer).
struct tagWAVE_ITEM {
    DWORD dwControlID;
    DWORD dwItem;
    DWORD dwLineID; // the source line the item selects
    char szName[WAVE_NAME_CHARS];
};
static_assert(sizeof(tagWAVE_ITEM) == 12 + 64);

struct tagWAVE_CONTROL_REQUEST {
    DWORD dwInstance;
    DWORD dwControlID;
    DWORD cValues; // values that follow (set) or are wanted (get)
};
static_assert(sizeof(tagWAVE_CONTROL_REQUEST) == 12);

// --- Streams ---

enum tagWAVE_STREAM_KIND : DWORD {
    WAVE_STREAM_PLAYBACK_FIFO = 1,
    WAVE_STREAM_PLAYBACK_BUFFER = 2,
    WAVE_STREAM_CAPTURE = 3,
    // The card's six outputs as it plays them (front left, front right,
    // centre, LFE, rear left, rear right): a recording of what it sounds.
    WAVE_STREAM_CAPTURE_OUTPUTS = 4,
};

#define WAVE_PLAY_ONCE 0
#define WAVE_PLAY_LOOPING 1

struct tagWAVE_OPEN_REQUEST {
    DWORD dwInstance;
    DWORD dwKind;          // tagWAVE_STREAM_KIND
    DWORD nChannels;       // 1..6 playback, 1 or 2 capture, 6 capture of the outputs
    DWORD nSamplesPerSec;  // 8000..192000
    DWORD dwChannelMask;   // speaker bits (SPEAKER_*) of the channels in order; 0: by channel count
    DWORD cbBuffer;        // sound buffer size in bytes (WAVE_STREAM_PLAYBACK_BUFFER), else 0
};
static_assert(sizeof(tagWAVE_OPEN_REQUEST) == 24);

struct tagWAVE_STREAM_REQUEST {
    DWORD dwInstance;
    DWORD dwStream;
    DWORD dwValue; // write offset (sound buffer), play flags, or position
};
static_assert(sizeof(tagWAVE_STREAM_REQUEST) == 12);

struct tagWAVE_STREAM_STATE {
    DWORD bPlaying;
    DWORD dwPosition;     // sound buffer: play cursor in bytes
    DWORD cbQueued;       // FIFO: bytes waiting (playback) or ready (capture)
    DWORD dwReserved;
    ULONGLONG qwFrames;   // frames played or captured since the stream opened
};
static_assert(sizeof(tagWAVE_STREAM_STATE) == 24);

#pragma pack(pop)

// Speaker positions of a channel mask.
#define SPEAKER_FRONT_LEFT 0x1
#define SPEAKER_FRONT_RIGHT 0x2
#define SPEAKER_FRONT_CENTER 0x4
#define SPEAKER_LOW_FREQUENCY 0x8
#define SPEAKER_BACK_LEFT 0x10
#define SPEAKER_BACK_RIGHT 0x20

// Largest data part of one write or read, so a request fits the device
// channel's frame limits with room for its block.
#define WAVE_MAX_TRANSFER 8000
