#pragma once

// What a call of the inflater, or of one of its steps, came to.
enum VRSInflateResult : int {
    InflateProgress = 0,  // input used up or output room full: call again
    InflateEnd = 1,       // the stream and its trailer are read
    InflateNoInput = -2,  // no input (or output) buffer given
    InflateCorrupt = -3,  // not a valid zlib stream
    InflateNoMemory = -4, // a decoding table could not be allocated
    InflateCutShort = -5, // called without input inside the header or trailer
};
