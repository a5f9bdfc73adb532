#pragma once
#include <windows.h>

#include "imagefilters/VRSCgmState.h"

// What playing one element leads to.
enum VRSCgmOutcome {
    CgmContinue = 0,
    CgmEndOfMetafile = 2,
    CgmNotAcceptable = 1280, // not this encoding, a precision or VDC type not read, parameters too long
    CgmFileEnded = 1281,     // the file ended before END METAFILE, or a read failed
};

// Reads the next element of the file (short or long form, its parameters
// joined in the state's parameter buffer) and plays it on the metafile
// being recorded: attributes change the state, primitives draw. Elements
// not interpreted, and elements whose parameters are too short for what
// they must hold, are skipped. A file whose first element is neither of the
// delimiter class nor of BEGIN METAFILE's id is not acceptable.
VRSCgmOutcome PlayCgmElement(HDC dc, VRSCgmState& state);
