// The hardware API of the Vantor card family: everything a program needs to
// find the cards and work them.
#pragma once

#include <vantorapi/ApiTypes.h>
#include <vantorapi/Corvex.h>
#include <vantorapi/CorvexFlat.h>
#include <vantorapi/Pavo.h>
#include <vantorapi/SndHw.h>
#include <vantorapi/Vantor.h>
