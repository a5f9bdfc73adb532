#pragma once
#include <cstdint>
#include <vector>

#include <windows.h>

#include "graphics/VRSDib.h"

class VRSResourceBlocks;

// Reads an image sequence ("VRSI"), the publication's own format for
// animated pictures and short videos: one DIB format, a frame index, and
// frames that each paint raw ("BMP ") or run-coded ("BMPC") rectangles onto
// one shared picture. The header and index are read once; each frame's
// bytes are read alone, as a resource block, when it is decoded. With a
// transparency key a one-bit mask is rebuilt after each frame.
//
// Every size, offset, rectangle and index in a sequence comes from the
// publication, so each is checked against the bytes that hold it and the
// picture it paints: a damaged header fails ReadHeader, a damaged frame or
// chunk paints what lies inside the picture and stops. The frame picture may
// be as large as any one picture (KTPackedDib::LargestPicture), however few
// bytes the sequence takes: runs of one colour fill it at 7 bytes a run.
// Nothing throws.
class VRSImageSequenceReader {
public:
    // The key is an RGB colour, or a palette index with the palette-index
    // flag; -1 for none.
    VRSImageSequenceReader(VRSResourceBlocks& blocks, uint32_t resource, int32_t key);

    // Reads header and index: unless the whole resource is asked for, only
    // its first 1096 bytes (enough for the largest colour table), then the
    // index. Makes the zero-filled frame picture and, with a key, its mask.
    bool ReadHeader(bool whole);
    void GetInfo(int32_t& frameCount, int32_t& microsecondsPerFrame) const;
    // Decodes frame i onto the picture as it stands; the current frame
    // again decodes nothing. False outside the sequence, without a header,
    // or when the frame's bytes cannot be read.
    bool SeekFrame(int32_t frame);
    // Applies one "FRAM" chunk to the frame picture.
    void DecodeFrame(const uint8_t* bytes, uint32_t count);
    void Free();

    // The header of every frame, followed by its colour table.
    const BITMAPINFOHEADER* GetBitmapHeader() const;
    const VRSDib& GetFrameDib() const { return frame; }
    const VRSDib& GetMaskDib() const { return mask; }
    // The current frame's display time in microseconds; -1: the sequence's
    // frame duration applies.
    int32_t GetFrameTime() const { return frameTime; }
    int32_t GetCurrentFrame() const { return currentFrame; }

private:
    bool ReadIndex(uint32_t offset, uint32_t size);
    // Copies the stored header and its colour table and makes the pictures.
    bool MakePictures(const uint8_t* storedHeader, uint32_t colours);
    void PaintRaw(const uint8_t* chunk, uint32_t size);
    void PaintCoded(const uint8_t* chunk, uint32_t size);

    VRSResourceBlocks& blocks;
    uint32_t resource;
    std::vector<uint8_t> header; // BITMAPINFOHEADER and colour table
    int32_t frameCount = 0;
    int32_t frameDuration = 0;
    std::vector<uint32_t> index; // frame count + 1 entries
    int32_t currentFrame = -1;
    int32_t subChunkCount = 0;
    int32_t frameTime = -1;
    int32_t key;
    VRSDib frame;
    VRSDib mask;
    uint32_t sequenceSize = 0; // the bytes frames may lie in
    uint32_t frameDataBase = 0;
};
