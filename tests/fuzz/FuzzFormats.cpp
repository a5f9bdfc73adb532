/*
 * Builds small well-formed files in memory, one set for each format, and pairs each set with a
 * function that reads such a file. The builders share one signature and the readers take both a
 * path and the bytes, so that a single table can hold them as plain function pointers. Pictures
 * and AVI files are read from the path, the other formats from the bytes alone. Readers return
 * nothing: where an open or a header fails they leave early, and their loops are capped, since a
 * damaged count or length can claim almost any amount.
 */
#include "tests/fuzz/FuzzFormats.h"

#include <algorithm>

#include "graphics/VRSDrawContext.h"
#include "graphics/VRSImageSequenceReader.h"
#include "graphics/VRSMetaFileImage.h"
#include "imagefilters/VRSImageFilters.h"
#include "media/KTAVI.h"
#include "media/KTFlic.h"
#include "media/KTRichText.h"
#include "media/VRSResourceWaveSource.h"
#include "media/VRSVideoWaveSource.h"
#include "tests/support/AviWriter.h"
#include "tests/support/BmpWriter.h"
#include "tests/support/CgmWriter.h"
#include "tests/support/FlicWriter.h"
#include "tests/support/JpegWriter.h"
#include "tests/support/MemoryResourceBlocks.h"
#include "tests/support/MetafileRecorder.h"
#include "tests/support/PcxWriter.h"
#include "tests/support/PngWriter.h"
#include "tests/support/SequenceWriter.h"
#include "tests/support/TestBitmapDC.h"
#include "tests/support/TestGraphicsHost.h"
#include "tests/support/TgaWriter.h"
#include "tests/support/WaveWriter.h"
#include "tests/support/ZlibStreams.h"
#include "vrsfile/KTImageLoader.h"

namespace {

using Files = std::vector<std::vector<uint8_t>>;

// A damaged file may claim frames or sound without end; the reading stops
// at what a player shows in a few seconds of it.
constexpr int32_t MostFrames = 48;
// Caps the calls to LockData, not just the sound: a source handing out one byte at a time would
// otherwise take as many rounds as the length it claims.
constexpr int32_t MostBuffers = 64;

uint32_t Gradient(int32_t x, int32_t y) { return uint32_t(x * 37 + y * 11); }

Files Bitmaps() {
    // Each width gives a row that needs padding to a multiple of four bytes: 7 bytes become 8, 15
    // become 16, 9 pixels at 4 bits fill 5 bytes and become 8, and 6 pixels at 1 bit fill one and
    // become 4.
    return {BmpWriter(7, 5, 8).Colours(std::vector<RGBQUAD>(16, RGBQUAD{9, 8, 7, 0})).ColoursUsed(16).Fill(Gradient).Build(),
            BmpWriter(5, 3, 24).Fill(Gradient).Build(), BmpWriter(9, 4, 4).Colours(std::vector<RGBQUAD>(16)).Fill(Gradient).Build(),
            BmpWriter(6, 2, 1).Os2().Colours({{0, 0, 0, 0}, {255, 255, 255, 0}}).Fill(Gradient).Build()};
}

Files RunLengthBitmaps() {
    // In the 4-bit stream 4, 0x12 is the run 1 2 1 2, while 0, 4, 0x34, 0x56 is the literal 3 4 5
    // 6, whose two bytes need no padding. The 8-bit literal 0, 3, 4, 5, 6 has an odd length and so
    // carries a zero after it.
    return {BmpWriter(10, 4, 8)
                .Colours(std::vector<RGBQUAD>(8))
                .Coded(BI_RLE8, {3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 2, 1, 2, 4, 7, 0, 0, 0, 4, 2, 3, 4, 5, 0, 0, 0, 1})
                .Build(),
            BmpWriter(8, 3, 4).Colours(std::vector<RGBQUAD>(16)).Coded(BI_RLE4, {4, 0x12, 0, 4, 0x34, 0x56, 0, 0, 6, 0x77, 0, 1}).Build()};
}

Files Sequences() {
    SequenceWriter indexed(5, 3, 8);
    indexed.ColoursUsed(3).Colours({{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}});
    indexed.Frame().Raw({0, 0, 5, 1}, {1, 2, 1, 2, 1});
    // The runs add up to the pixels of the rect: {1, 1, 4, 3} is 3 x 2, made of 2 filled, 2
    // literal and 2 indexed pixels.
    indexed.Frame(3000).Coded({1, 1, 4, 3}, SequenceRuns().Fill(2, {1}).Literal(2, {2, 0}).Indexed({{2}, {1}}, {0, 1}));
    SequenceWriter direct(4, 2, 24);
    direct.Frame().Coded({0, 0, 4, 2}, SequenceRuns().Fill24(3, 0x102030).Literal24(5, {1, 2, 3, 4, 5}));
    return {indexed.Build(), direct.Build()};
}

Files Flics() {
    const std::vector<uint8_t> first = {1, 2, 2, 2, 3, 4, 5, 5, 6, 6, 6, 6};
    std::vector<uint8_t> second = first;
    // Pixel 5 of a picture 4 wide is column 1 of row 1, so the second frame differs from the first
    // in one pixel and its top and bottom rows stay as they were.
    second[5] = 9;
    Files files;
    for (bool flc : {false, true}) {
        FlicWriter writer(flc, 4, 3);
        writer.Frame().Palette(KTFlic::Colour256, {{0, {{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}}}).ByteRun(first, 4);
        // The word delta goes only into the FLC file; the FLI file stores its second frame as a
        // plain copy.
        FlicFrame& next = writer.Frame().Palette(KTFlic::Colour64, {{2, {{1, 1, 1}}}});
        if (flc)
            next.WordDelta(first, second, 4);
        else
            next.Copy(second);
        // The ring frame leads from the last frame back to the first, so it has to hold the first
        // picture again.
        writer.RingFrame().Black().ByteRun(first, 4);
        files.push_back(writer.Build());
    }
    return files;
}

Files Avis() {
    AviWriter indexed;
    // 1600 bytes of 8-bit mono at 8000 a second last 0.2 s, as long as two frames at 10 a second;
    // 0x80 is silence in unsigned samples.
    indexed.Video(AviVideoFormat(4, 3, 8, {{0, 0, 0, 0}, {9, 9, 9, 0}, {5, 6, 7, 0}}),
                  {AviFrame(4, 3, 8, 1), AviFrame(4, 3, 8, 2)}, 10, 1)
        .Audio(PcmFormat(1, 8000, 8), {std::vector<uint8_t>(1600, 0x80)});
    AviWriter direct;
    direct.Video(AviVideoFormat(3, 2, 24), {AviFrame(3, 2, 24, 7), AviFrame(3, 2, 24, 9), AviFrame(3, 2, 24, 3)}, 15, 1);
    AviWriter sixteen;
    sixteen.Video(AviVideoFormat(2, 2, 16), {AviFrame(2, 2, 16, 4)}, 5, 1)
        .Audio(ImaAdpcmFormat(8000, 256), {ImaAdpcmBlock(256, 100), ImaAdpcmBlock(256, -100)});
    // Run-length frames, which the platform's own decompressor unpacks: a
    // run, a literal and the ends of lines and of the picture.
    std::vector<uint8_t> coded = AviVideoFormat(6, 3, 8, {{0, 0, 0, 0}, {200, 0, 0, 0}, {0, 200, 0, 0}});
    // Byte 16 is the low byte of biCompression in a BITMAPINFOHEADER, after 4 + 4 + 4 + 2 + 2
    // bytes of other fields. The upper three bytes are already zero, so one byte is enough to set
    // it.
    coded[16] = BI_RLE8;
    AviWriter runs;
    // In the second frame 0, 2, 1, 1 is no literal, as those start at a length of 3: it moves the
    // position one pixel right and one line on, leaving the skipped pixels uncoded.
    runs.Video(coded, {{6, 1, 0, 0, 0, 3, 2, 1, 2, 0, 3, 0, 0, 0, 2, 2, 0, 1}, {4, 2, 0, 2, 1, 1, 0, 1}}, 10, 1);
    AviWriter sound;
    sound.Audio(PcmFormat(2, 11025, 16), {std::vector<uint8_t>(2000, 3), std::vector<uint8_t>(1000, 5)});
    return {indexed.Build(), direct.Build(), sixteen.Build(), runs.Build(), sound.Build()};
}

Files Waves() {
    // The LIST chunk stands between the format and the samples, so the reader has to step over a
    // chunk to reach the data.
    return {WaveWriter().Format(1, 8000, 8).Data(std::vector<uint8_t>(900, 0x81)).Bytes(),
            WaveWriter().Format(2, 22050, 16, 18).Chunk("LIST", {'I', 'N', 'F', 'O'}).Data(std::vector<uint8_t>(400, 2)).Bytes()};
}

Files Pngs() {
    const std::vector<std::vector<uint8_t>> grey = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const std::vector<std::vector<uint8_t>> colour = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    // Between them the three pictures use the filter types 0 to 4 and the colour types grey,
    // palette and RGB. The palette's 12 bytes make four colours, enough for the indices 0 to 3,
    // and tRNS gives alpha for the first two only, which leaves the others opaque.
    return {PngWriter().Header(4, 3, 8, 0).ImageData(Compressed(PngWriter::Scanlines(grey, 1, {0, 1, 4}), 9, 0), 20).End().Bytes(),
            PngWriter()
                .Header(2, 2, 8, 3)
                .Chunk("PLTE", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
                .Chunk("tRNS", {0, 255})
                .ImageData(Compressed(PngWriter::Scanlines({{0, 3}, {2, 1}}, 1, {2, 3}), 6, 0))
                .End()
                .Bytes(),
            PngWriter().Header(2, 2, 8, 2).ImageData(Compressed(PngWriter::Scanlines(colour, 3, {4}), 1, 0)).End().Bytes()};
}

Files Pcxs() {
    PcxFields sixteen = PcxOf(6, 2, 1, 4);
    sixteen.palette[3] = 200;
    // Each inner list is one plane of one row: 2 rows of 4 one-bit planes make 8 lists, and 2 rows
    // of 3 eight-bit planes make 6. The 768 bytes are a palette of 256 colours.
    return {PcxFile(PcxOf(5, 3, 8, 1), {{1, 1, 1, 2, 3}, {4, 4, 4, 4, 4}, {5, 6, 7, 8, 9}}, std::vector<uint8_t>(768, 7)),
            PcxFile(sixteen, {{0xF0}, {0x0F}, {0xAA}, {0x55}, {0x11}, {0x22}, {0x33}, {0x44}}),
            PcxFile(PcxOf(3, 2, 8, 3), {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}})};
}

Files Targas() {
    TgaFields mapped = TgaOf(3, 2, 8, 1);
    mapped.mapType = 1;
    mapped.mapLength = 4;
    mapped.mapEntryBits = 24;
    // Four entries of 24 bits take 12 bytes, and the pixels written below use the indices 0 to 3,
    // so each finds its entry.
    mapped.map = std::vector<uint8_t>(12, 0x40);
    return {TgaFile(TgaOf(3, 2, 24, 2), std::vector<uint8_t>(18, 9)), TgaFile(mapped, {0, 1, 2, 3, 2, 1}),
            TgaFile(TgaOf(4, 2, 16, 10), TgaPackets(std::vector<uint8_t>(16, 3), 2)),
            TgaFile(TgaOf(2, 3, 8, 11), TgaPackets({1, 1, 1, 2, 3, 4}, 1))};
}

Files Jpegs() {
    JpegPicture progressive = JpegOfColour(16, 8, {200, 100, 50});
    progressive.progressive = true;
    return {JpegBytes(JpegOfColour(8, 8, {1, 2, 3})), JpegBytes(progressive), JpegBytes(JpegOfColour(8, 16, {128}))};
}

Files Picts() {
    // Two JPEG bands, each 8 rows high, make up the height of 16.
    return {PictWithBands(16, {JpegBytes(JpegOfColour(8, 8, {10, 20, 30})), JpegBytes(JpegOfColour(8, 8, {40, 50, 60}))})};
}

Files Cgms() {
    CgmWriter cgm;
    cgm.Begin().Element(2, 6, CgmInts({0, 0, 400, 300}));
    cgm.Element(1, 13, CgmString("Helvetica")).Element(5, 10, CgmInts({1})).Element(5, 14, CgmInts({3}));
    cgm.Element(4, 4, CgmInts({20, 20, 1}) + CgmString("label")).Element(4, 1, CgmInts({0, 0, 100, 50, 200, 10}));
    cgm.Element(4, 7, CgmInts({10, 10, 90, 10, 50, 80})).Element(4, 12, CgmInts({200, 150, 40}));
    cgm.Element(4, 18, CgmInts({100, 100, 150, 100, 100, 140, 0, 1, 1, 0}));
    // Mode 0 selects colours by index, so the table must be loaded before the fill colour refers
    // to it: it starts at index 2, which makes 2 the grey 9, 9, 9 and 3 the red 200, 0, 0. The
    // rectangle that follows is filled with index 2.
    cgm.Element(2, 2, CgmInts({0})).Element(5, 34, CgmParameters{2, 9, 9, 9, 200, 0, 0}).Element(5, 23, CgmParameters{2});
    cgm.Element(4, 11, CgmInts({5, 5, 60, 60})).End();
    return {cgm.Bytes()};
}

// Recorded by both RecordWindows and RecordEnhanced, so each call made here must be one that both
// kinds of metafile can hold.
void Sketch(HDC dc) {
    FramedRectangle(dc, RGB(255, 0, 0), RGB(0, 0, 255), {1, 1, RecordedWidth - 1, RecordedHeight - 1});
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, RecordedWidth, RecordedHeight);
    TextOutA(dc, 0, 0, "ab", 2);
}

Files WindowsMetafiles() {
    const std::vector<uint8_t> windows = WindowsBytes(RecordWindows(Sketch));
    // The same records twice: bare, and behind the placeable header that states their bounds.
    return {windows, Placeable(windows, {0, 0, 60, 25})};
}

Files EnhancedMetafiles() { return {EnhancedBytes(RecordEnhanced(Sketch))}; }

Files RichTexts() {
    // The pieces join without a space or line break, so a control word at the end of one is ended
    // by the backslash that opens the next. The group marked \* has a destination that a reader
    // may not know and must then skip.
    const std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                            "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                            "\\pard\\qc\\li200\\tx720\\f0\\fs24 plain {\\b bold}\\tab {\\cf1\\i red}\\par"
                            "\\pard\\f1\\fs32\\cf2\\ul under\\ulnone\\'e9 {\\*\\unknown skipped} end\\par}";
    return {std::vector<uint8_t>(rtf.begin(), rtf.end())};
}

// The image filters stay installed for the program's life, as in the player.
void ReadPicture(const std::string& path, const std::vector<uint8_t>&) {
    static const VRSImageFilters filters;
    KTImageLoader loader;
    loader.Load(path.c_str());
}

void ReadSequence(const std::string&, const std::vector<uint8_t>& bytes) {
    MemoryResourceBlocks blocks(bytes);
    VRSImageSequenceReader reader(blocks, MemoryResourceBlocks::Resource, 0x01000002);
    if (!reader.ReadHeader(false))
        return;
    // Zero to begin with, so a GetInfo that sets nothing leads to no frames; a negative count ends
    // the loop at once too.
    int32_t count = 0, micros = 0;
    reader.GetInfo(count, micros);
    for (int32_t i = 0; i < std::min(count, MostFrames); ++i)
        reader.SeekFrame(i);
    // Goes back to the start after the forward pass, and is asked for even when the count is 0.
    reader.SeekFrame(0);
}

void ReadFlic(const std::string&, const std::vector<uint8_t>& bytes) {
    KTFlic flic;
    if (!flic.Open(bytes.data(), uint32_t(bytes.size())))
        return;
    int32_t count = 0, micros = 0, ms = 0;
    flic.GetTiming(count, micros);
    for (int32_t i = 0; i < std::min(count, MostFrames); ++i)
        flic.GetFrame(i, ms);
    flic.GetFrame(0, ms);
}

// Every buffer of the sound, as the sound manager asks for them.
void DrainSound(VRSWaveSource& source) {
    if (!source.Open())
        return;
    int32_t count = 0;
    uint32_t size = 0;
    source.GetBuffering(count, size);
    uint32_t position = 0;
    // The buffer count ends the loop even where damaged lengths make the position creep or wrap
    // round.
    for (int32_t buffer = 0; buffer < MostBuffers && position < source.GetDataLength(); ++buffer) {
        const uint8_t* data = nullptr;
        // Asks for at least one byte, so that a zero afterwards comes from the source and not from
        // a buffer size of 0.
        uint32_t length = std::max<uint32_t>(size, 1);
        source.UnlockData(source.LockData(position, data, length));
        if (length == 0)
            break;
        position += length;
    }
    source.Close();
}

// AVIFileInit returns nothing, so the comma expression supplies a value for a static to hold, and
// the static makes the call happen once, at the first file.
void ReadAvi(const std::string& path, const std::vector<uint8_t>&) {
    // As the player does at start-up.
    static const bool libraryOpen = (AVIFileInit(), true);
    (void)libraryOpen;
    KTAVI avi;
    if (!avi.Open(path.c_str(), 24))
        return;
    int32_t count = 0, micros = 0, ms = 0;
    avi.GetTiming(count, micros);
    for (int32_t i = 0; i < std::min(count, MostFrames); ++i)
        avi.GetFrame(i, ms);
    // For a video longer than MostFrames this jumps ahead to a frame the loop did not reach; with
    // a count of 0 it asks for frame -1.
    avi.GetFrame(count - 1, ms);
    if (avi.HasAudio()) {
        // The sound works on the open video, so it lives in the inner block and is gone before avi
        // is.
        VRSVideoWaveSource sound(avi);
        DrainSound(sound);
    }
}

void ReadWave(const std::string&, const std::vector<uint8_t>& bytes) {
    MemoryResourceBlocks blocks(bytes);
    // Set before the source is made, so that the source does not meet the default type.
    blocks.type = MemoryResourceBlocks::WaveSound;
    VRSResourceWaveSource sound(blocks, MemoryResourceBlocks::Resource);
    DrainSound(sound);
}

void PlayMetafile(const std::vector<uint8_t>& bytes, bool enhanced) {
    MemoryResourceBlocks blocks(bytes);
    TestGraphicsHost host;
    // The image below gets only a resource number, so the host is its way to the bytes. The
    // blocks, the host and the surface are declared before the image and thus outlive it.
    host.blocks = &blocks;
    TestBitmapDC surface{TestBitmapDC::Colour, 24, 16};
    VRSDrawContext context{surface.Get()};
    VRSMetaFileImage image(MemoryResourceBlocks::Resource, VRSImageParameters(), enhanced, VRSRect(0, 0, 24, 16));
    image.Draw(context, {0, 0, 24, 16}, {0, 0, 24, 16});
}

void ReadWindowsMetafile(const std::string&, const std::vector<uint8_t>& bytes) { PlayMetafile(bytes, false); }

void ReadEnhancedMetafile(const std::string&, const std::vector<uint8_t>& bytes) { PlayMetafile(bytes, true); }

void ReadRichText(const std::string&, const std::vector<uint8_t>& bytes) {
    KTRichText text;
    // The length is passed along because damaged bytes may hold zeros and have no terminator after
    // them.
    if (!text.SetRtf(KTString(reinterpret_cast<const char*>(bytes.data()), int32_t(bytes.size())), false))
        return;
    KTString written;
    // Writing the text back out takes whatever the damaged input left in the engine through the
    // RTF writer as well.
    text.GetRtf(written, false);
}

} // namespace

const std::vector<FuzzFormat>& FuzzFormats() {
    // The sums are header sizes: 14 + 40 for a bitmap's file and info headers, 128 + 16 for a
    // FLIC's file header and first frame header. RTF is text without a fixed header, hence 0. The
    // table is built once and not changed afterwards, so pointers into it stay good.
    static const std::vector<FuzzFormat> formats = {
        {"bmp", ".bmp", 14 + 40, Bitmaps, ReadPicture},
        {"rlebmp", ".bmp", 14 + 40, RunLengthBitmaps, ReadPicture},
        {"vrsi", ".vrsi", 64, Sequences, ReadSequence},
        {"flic", ".flc", 128 + 16, Flics, ReadFlic},
        {"avi", ".avi", 240, Avis, ReadAvi},
        {"wave", ".wav", 48, Waves, ReadWave},
        {"png", ".png", 48, Pngs, ReadPicture},
        {"pcx", ".pcx", 128, Pcxs, ReadPicture},
        {"targa", ".tga", 18, Targas, ReadPicture},
        {"jpeg", ".jpg", 200, Jpegs, ReadPicture},
        {"pict", ".jpg", 640, Picts, ReadPicture},
        {"cgm", ".cgm", 64, Cgms, ReadPicture},
        {"wmf", ".wmf", 40, WindowsMetafiles, ReadWindowsMetafile},
        {"emf", ".emf", 100, EnhancedMetafiles, ReadEnhancedMetafile},
        {"rtf", ".rtf", 0, RichTexts, ReadRichText},
    };
    return formats;
}

const FuzzFormat* FindFuzzFormat(const std::string& name) {
    // Comparing with a std::string compares the characters; two plain pointers would compare
    // addresses. Case counts.
    for (const FuzzFormat& format : FuzzFormats())
        if (name == format.name)
            return &format;
    return nullptr;
}
