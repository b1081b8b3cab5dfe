// The base classes of the streaming architecture, for filters and their
// modules.
#pragma once

#include <dshow.h>

#include <CBaseFilter.h>
#include <CBaseInputPin.h>
#include <CBaseOutputPin.h>
#include <CBasePin.h>
#include <CBasePropertyPage.h>
#include <CCritSec.h>
#include <CEnumPins.h>
#include <CMediaSample.h>
#include <CMediaType.h>
#include <CMemAllocator.h>
#include <CPersistStream.h>
#include <CTransInPlaceFilter.h>
#include <CUnknown.h>
