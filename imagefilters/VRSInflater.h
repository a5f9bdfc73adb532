#pragma once
#include <cstdint>

#include "imagefilters/VRSHuffmanTable.h"
#include "imagefilters/VRSInflateResult.h"
#include "vrsfile/KTGlobalBlock.h"

// The state of one zlib stream (RFC 1950 around DEFLATE, RFC 1951) being
// decoded piece by piece: the caller points it at some input and some output
// room, and InflateData decodes until the one is used up or the other full,
// keeping the last 32768 bytes written in its own window, so that the next
// call may reuse the output room and still copy from what it held. The
// Adler-32 trailer is consumed and not checked: the PNG reader has no use
// for it.
struct VRSInflater {
    static constexpr uint32_t WindowSize = 32768;

    // The caller's side, advanced by each call: the bytes not yet consumed,
    // the room not yet written, and the bytes consumed in all.
    const uint8_t* input = nullptr;
    uint32_t inputAvailable = 0;
    uint8_t* output = nullptr;
    uint32_t outputRoom = 0;
    uint32_t totalIn = 0;

    // The decoder's own.
    enum Stage {
        FirstHeaderByte,
        SecondHeaderByte,
        BlockHeader,
        StoredLengths,
        StoredCopy,
        TableSizes,
        CodeLengthCodes,
        CodeLengths,
        Symbol,
        LengthExtra,
        Distance,
        DistanceExtra,
        Copy,
        Trailer,
        Done,
        Broken,
    };
    Stage stage = FirstHeaderByte;
    // Bits taken from the input and not yet decoded, the first lowest.
    uint32_t hold = 0;
    uint32_t bits = 0;
    uint8_t firstHeaderByte = 0;
    bool finalBlock = false;
    uint32_t storedLeft = 0;
    // A dynamic block's code sizes, and its code lengths read so far.
    uint32_t literalCodes = 0, distanceCodes = 0, codeLengthCodes = 0, lengthsRead = 0;
    uint8_t lengths[320] = {};
    VRSHuffmanTable codeLengthTable, literalTable, distanceTable, fixedLiterals, fixedDistances;
    const VRSHuffmanTable* literals = nullptr;
    const VRSHuffmanTable* distances = nullptr;
    // The length or distance code whose extra bits are awaited.
    VRSHuffmanTable::Entry pending = {};
    uint32_t matchLength = 0, matchDistance = 0;
    uint32_t trailerRead = 0;
    // Where this call's output began: a match reaching before it copies
    // from the window.
    uint8_t* callOutput = nullptr;
    KTGlobalBlock windowBlock;
    uint8_t* window = nullptr;
    uint32_t windowHave = 0, windowNext = 0;
};

// Readies the inflater for a new stream; false without memory for the window.
bool StartInflater(VRSInflater& inflater);
// Frees the window and the decoding tables.
void EndInflater(VRSInflater& inflater);
// Decodes what the input and the output room allow (see VRSInflateResult).
// After the end every call returns InflateEnd and consumes one more input
// byte, if there is one, so that a caller looping while input remains ends.
VRSInflateResult InflateData(VRSInflater& inflater);
