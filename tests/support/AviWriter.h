#pragma once
// AviWriter: the bytes of an AVI file, chunk by chunk: RIFF "AVI ", the
// header list with "avih" and a "strl" list ("strh", "strf") for each
// stream, "movi" with the frames and sound chunks (or, interleaved, with
// "rec " lists of them), and "idx1". Every field is the test's to set, so
// that damaged values can be written too: a rate of 0, a short colour
// table, a sound format without block alignment.
// The formats of uncompressed video, PCM and IMA ADPCM sound, and IMA ADPCM
// blocks of a constant level, are made here too.
#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// The fields of one "strh" chunk.
struct AviStreamFields {
    std::string type;    // "vids" or "auds"
    std::string handler; // four characters, or empty for none
    uint32_t initialFrames = 0;
    uint32_t scale = 1;
    uint32_t rate = 15;
    uint32_t start = 0;
    uint32_t length = 0;
    uint32_t sampleSize = 0;
};

class AviWriter {
public:
    // Uncompressed video: the header and colour table stored, and the
    // frames' rows as the DIB holds them. Its stream comes first.
    AviWriter& Video(const std::vector<uint8_t>& format, const std::vector<std::vector<uint8_t>>& frames, uint32_t rate,
                     uint32_t scale);
    // Sound: its stored format and its chunks; the length counts blocks of
    // the format's alignment.
    AviWriter& Audio(const std::vector<uint8_t>& format, const std::vector<std::vector<uint8_t>>& chunks);
    // The movie list as interleaved files hold it: "rec " lists, the first
    // with the first frame and the first sound chunk, and so on, the later
    // ones with what is left; the index gives each list, flagged as one,
    // before its chunks.
    AviWriter& Interleaved();

    // The stream headers and formats as they will be written, to change before Build.
    AviStreamFields& VideoStream() { return videoFields; }
    AviStreamFields& AudioStream() { return audioFields; }
    std::vector<uint8_t>& VideoFormat() { return videoFormat; }
    std::vector<uint8_t>& AudioFormat() { return audioFormat; }

    std::vector<uint8_t> Build() const;

private:
    std::vector<uint8_t> StreamList(const AviStreamFields& fields, const std::vector<uint8_t>& format, int32_t width,
                                    int32_t height) const;
    // The chunks of "movi" and their index entries.
    void WriteMovie(std::vector<uint8_t>& movie, std::vector<uint8_t>& index) const;

    bool hasVideo = false, hasAudio = false, interleaved = false;
    std::vector<uint8_t> videoFormat, audioFormat;
    std::vector<std::vector<uint8_t>> videoFrames, audioChunks;
    AviStreamFields videoFields{"vids", "DIB "}, audioFields{"auds", ""};
};

// A BITMAPINFOHEADER of an uncompressed picture, bottom-up (top-down for a
// negative height), with the colours given as its table (biClrUsed is their
// number).
std::vector<uint8_t> AviVideoFormat(int32_t width, int32_t height, uint16_t depth,
                                    const std::vector<RGBQUAD>& colours = {});
// The rows of a picture whose every byte of pixels is `value`, each row
// padded to four bytes.
std::vector<uint8_t> AviFrame(int32_t width, int32_t height, uint16_t depth, uint8_t value);
// A WAVEFORMATEX of 18 bytes.
std::vector<uint8_t> PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);
// A mono IMA ADPCM format of the block alignment, with its samples per block.
std::vector<uint8_t> ImaAdpcmFormat(uint32_t rate, uint16_t blockAlign);
uint32_t ImaAdpcmSamplesPerBlock(uint16_t blockAlign);
// A mono IMA ADPCM block that decodes to `level` throughout: its header
// sample, the smallest step, and codes of no change.
std::vector<uint8_t> ImaAdpcmBlock(uint16_t blockAlign, int16_t level);
