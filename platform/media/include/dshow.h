// Everything an application of the streaming architecture includes.
#pragma once

#include <control.h>
#include <objbase.h>
#include <strmif.h>
#include <uuids.h>
#include <vfwmsgs.h>
