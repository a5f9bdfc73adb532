#include "imagefilters/VRSJpegReader.h"

#include <csetjmp>
#include <cstring>
#include <initializer_list>
#include <type_traits>

// The library's header needs FILE declared before it.
#include <jpeglib.h>

#include "imagefilters/VRSFilterMemory.h"
#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "vrsfile/KTPackedDib.h"

// The library calls back through C frames, so its errors come back by
// longjmp: nothing between the setjmp and the library's calls may need a
// destructor, and everything a read holds lives in one plain record that
// the read frees on every path.

namespace {

constexpr int32_t MostBands = 1024;
constexpr size_t PictPrefix = 701;
constexpr size_t PictNameAt = 689;
constexpr char PictName[] = "Photo - JPEG";
constexpr size_t PictWidthAt = 542;
constexpr size_t PictHeightAt = 544;
constexpr int32_t TableBytes = 256 * sizeof(RGBQUAD);
constexpr int32_t ProgressSteps = 50;
constexpr int32_t DotsPerInchToMetre = 39;
constexpr int32_t DotsPerCentimetreToMetre = 100;
// Huffman-coded data spend at least one bit on every 8 x 8 block of their
// first component, so each byte gives at most 8 blocks of 64 pixels, 3 DIB
// bytes each. Arithmetic coding can spend much less, so its pictures are
// held to the memory limit alone.
constexpr int64_t MostPixelsPerByte = 8 * 64;
constexpr int64_t MostDibBytesPerByte = MostPixelsPerByte * 3;

struct JpegErrors {
    jpeg_error_mgr standard;
    std::jmp_buf exit;
};

// Everything one read holds.
struct JpegRead {
    VRSImageFilterContext* context;
    std::FILE* file;
    JpegErrors errors;
    jpeg_decompress_struct decoder;
    bool decoding; // the decoder exists
    bool pict;
    int32_t pictHeight;
    int32_t bandCount;
    int64_t bands[MostBands];
    HGLOBAL rowBlock;
    uint8_t* row;
    HGLOBAL dibBlock;
    uint8_t* pixels; // the DIB's rows, bottom row first
    int32_t width;
    int32_t components;
    int32_t rows; // to produce
    int32_t stride;
    int32_t done; // rows produced so far
};
static_assert(std::is_trivially_destructible_v<JpegRead>);

uint16_t BigEndian16(const uint8_t* at) { return uint16_t(at[0] << 8 | at[1]); }

int64_t FileSize(std::FILE* file) {
    const int64_t position = ftello64(file);
    fseeko64(file, 0, SEEK_END);
    const int64_t size = ftello64(file);
    fseeko64(file, position, SEEK_SET);
    return size;
}

// The offsets of the bands of a PICT: every start of image after the first.
VRSImageFilterError FindBands(JpegRead& read, int64_t first) {
    read.bands[0] = first;
    read.bandCount = 1;
    for (int64_t next = first; fseeko64(read.file, next + 3, SEEK_SET) == 0;) {
        next = FindJpegStart(read.file);
        if (next < 0)
            break;
        if (read.bandCount == MostBands)
            return FilterTooManyBands;
        read.bands[read.bandCount++] = next;
    }
    return fseeko64(read.file, first, SEEK_SET) == 0 ? FilterSuccess : FilterJpegError;
}

VRSImageFilterError LocateJpeg(JpegRead& read) {
    int32_t pictWidth = 0;
    read.pict = ProbePictJpeg(read.file, &pictWidth, &read.pictHeight) != 0;
    const int64_t first = FindJpegStart(read.file);
    if (first < 0)
        return FilterJpegError;
    read.bands[0] = first;
    read.bandCount = 1;
    return read.pict ? FindBands(read, first) : FilterSuccess;
}

// Whether the data from the offset to the end of the file could code the
// picture its header declares. Arithmetic-coded data are held to the
// library's memory limit alone.
bool Fillable(JpegRead& read, int64_t offset) {
    const int64_t pixels = int64_t(read.decoder.image_width) * read.decoder.image_height;
    return read.decoder.arith_code || pixels <= (FileSize(read.file) - offset) * MostPixelsPerByte;
}

// A decompression of the data at the offset, its header read; a picture
// larger than its data could fill is refused before the library sizes its
// buffers by it. A library error ends the read through the error exit.
VRSImageFilterError StartDecoder(JpegRead& read, int64_t offset) {
    if (fseeko64(read.file, offset, SEEK_SET) != 0)
        return FilterJpegError;
    read.decoder.err = jpeg_std_error(&read.errors.standard);
    read.errors.standard.error_exit = JpegErrorExit;
    // The error exit needs the read even for an error raised while the
    // decompression is being made; its making keeps this field.
    read.decoder.client_data = &read;
    jpeg_create_decompress(&read.decoder);
    read.decoding = true;
    // A coefficient buffer above the limit fails rather than being made.
    read.decoder.mem->max_memory_to_use = long(VRSFilterMemory::Limit);
    jpeg_stdio_src(&read.decoder, read.file);
    jpeg_read_header(&read.decoder, TRUE);
    return Fillable(read, offset) ? FilterSuccess : FilterJpegError;
}

void EndDecoder(JpegRead& read) {
    if (read.decoding)
        jpeg_destroy_decompress(&read.decoder);
    read.decoding = false;
}

void Inform(JpegRead& read) {
    const jpeg_decompress_struct& decoder = read.decoder;
    VRSImageFilterInformation& information = read.context->information;
    const int32_t height = read.pict ? read.pictHeight : int32_t(decoder.image_height);
    information.kind = decoder.progressive_mode ? 1 : 0;
    information.variant = decoder.arith_code ? 1 : 0;
    information.width = int32_t(decoder.image_width);
    information.height = height;
    information.bits[0] = information.bits[1] = 8;
    information.planes[0] = information.planes[1] = uint16_t(decoder.num_components);
    information.colours = FilterColourCount(8 * decoder.num_components);
    information.imageBytes = FilterSaturated(int64_t(decoder.image_width) * decoder.num_components * height);
    information.grey = decoder.jpeg_color_space == JCS_GRAYSCALE ? 1 : 0;
    information.formatFlag = read.pict ? 1 : 0;
}

// The largest reduction that still gives the wanted size; none for a banded
// picture, whose bands must stay the same size.
unsigned int ScaleDenominator(const JpegRead& read) {
    const VRSImageFilterContext& context = *read.context;
    if (read.bandCount > 1 || !context.sizeWanted)
        return 1;
    for (unsigned int denominator : {8u, 4u, 2u}) {
        if (int64_t(read.decoder.image_width / denominator) >= context.wantedWidth &&
            int64_t(read.decoder.image_height / denominator) >= context.wantedHeight)
            return denominator;
    }
    return 1;
}

int32_t DibDepth(int32_t components) { return components == 3 || components == 4 ? 24 : 8; }

int32_t PelsPerMetre(const jpeg_decompress_struct& decoder, UINT16 density) {
    switch (decoder.density_unit) {
    case 1:
        return DotsPerInchToMetre * density;
    case 2:
        return DotsPerCentimetreToMetre * density;
    default:
        return 0;
    }
}

void WriteDibHeader(JpegRead& read, uint8_t* dib) {
    const int32_t depth = DibDepth(read.components);
    BITMAPINFOHEADER header = FilterDibHeader(read.width, read.rows, depth, depth == 8 ? 256 : 0);
    header.biXPelsPerMeter = PelsPerMetre(read.decoder, read.decoder.X_density);
    header.biYPelsPerMeter = PelsPerMetre(read.decoder, read.decoder.Y_density);
    if (depth == 8 && read.decoder.jpeg_color_space == JCS_GRAYSCALE)
        FilterWriteGreyRamp(reinterpret_cast<RGBQUAD*>(dib + sizeof(header)));
    std::memcpy(dib, &header, sizeof(header));
}

// The row buffer and the DIB for the first band's output; a picture larger
// than the data could fill is a damaged file.
VRSImageFilterError AllocatePicture(JpegRead& read) {
    read.width = int32_t(read.decoder.output_width);
    read.components = read.decoder.output_components;
    read.rows = read.pict ? read.pictHeight : int32_t(read.decoder.output_height);
    const int32_t depth = DibDepth(read.components);
    read.stride = int32_t(KTPackedDib::Stride(read.width, depth));
    const int64_t prefix = int64_t(sizeof(BITMAPINFOHEADER)) + (depth == 8 ? TableBytes : 0);
    const int64_t data = FileSize(read.file) - read.bands[0];
    const int64_t fillable = read.decoder.arith_code ? VRSFilterMemory::Unbounded
                                                     : prefix + read.stride + data * MostDibBytesPerByte;
    VRSImageFilterError status = VRSFilterMemory::Allocate(int64_t(read.width) * read.components, read.rowBlock);
    if (status == FilterSuccess)
        status = VRSFilterMemory::Allocate(prefix + int64_t(read.rows) * read.stride, fillable, FilterJpegError,
                                           read.dibBlock);
    if (status != FilterSuccess)
        return status;
    read.row = static_cast<uint8_t*>(GlobalLock(read.rowBlock));
    auto* dib = static_cast<uint8_t*>(GlobalLock(read.dibBlock));
    if (!read.row || !dib)
        return FilterNoMemory;
    WriteDibHeader(read, dib);
    read.pixels = dib + prefix;
    return FilterSuccess;
}

void ConvertRow(const JpegRead& read, uint8_t* out) {
    const uint8_t* in = read.row;
    const int32_t width = int32_t(read.decoder.output_width);
    auto ink = [](int colour, int black) { return uint8_t(colour + black > 255 ? colour + black - 255 : 0); };
    for (int32_t x = 0; x < width; ++x) {
        switch (read.components) {
        case 3:
            out[3 * x] = in[3 * x + 2];
            out[3 * x + 1] = in[3 * x + 1];
            out[3 * x + 2] = in[3 * x];
            break;
        case 4:
            out[3 * x] = ink(in[4 * x + 2], in[4 * x + 3]);
            out[3 * x + 1] = ink(in[4 * x + 1], in[4 * x + 3]);
            out[3 * x + 2] = ink(in[4 * x], in[4 * x + 3]);
            break;
        default:
            out[x] = in[x];
        }
    }
}

// The scanlines of the current band, from where the previous band stopped.
VRSImageFilterError DecodeBand(JpegRead& read) {
    const int32_t every = read.rows / ProgressSteps > 1 ? read.rows / ProgressSteps : 1;
    JSAMPROW row = read.row;
    while (read.decoder.output_scanline < read.decoder.output_height && read.done < read.rows) {
        jpeg_read_scanlines(&read.decoder, &row, 1);
        ConvertRow(read, read.pixels + int64_t(read.rows - 1 - read.done) * read.stride);
        ++read.done;
        if (read.done % every == 0 &&
            FilterReportProgress(*read.context, int32_t(int64_t(read.done) * 100 / read.rows)))
            return FilterCancelled;
    }
    return FilterSuccess;
}

// A later band goes on in the first band's rows: one wider, or of other
// components, would not fit them.
VRSImageFilterError StartNextBand(JpegRead& read, int32_t band) {
    if (const VRSImageFilterError status = StartDecoder(read, read.bands[band]))
        return status;
    jpeg_start_decompress(&read.decoder);
    return int32_t(read.decoder.output_width) <= read.width && read.decoder.output_components == read.components
               ? FilterSuccess
               : FilterJpegError;
}

VRSImageFilterError DecodeBands(JpegRead& read) {
    for (int32_t band = 0;; ++band) {
        VRSImageFilterError status = DecodeBand(read);
        if (status != FilterSuccess)
            return status;
        // A band holding more rows than the picture has left is not read to
        // its end: finishing it would report the rows left unread.
        if (read.decoder.output_scanline < read.decoder.output_height)
            jpeg_abort_decompress(&read.decoder);
        else
            jpeg_finish_decompress(&read.decoder);
        EndDecoder(read);
        if (band + 1 >= read.bandCount || read.done >= read.rows)
            return FilterSuccess;
        status = StartNextBand(read, band + 1);
        if (status != FilterSuccess)
            return status;
    }
}

// The read from the first start of image on; a library error anywhere comes
// back to the setjmp with the decoder destroyed.
VRSImageFilterError Decode(JpegRead& read) {
    VRSImageFilterError status = LocateJpeg(read);
    if (status != FilterSuccess)
        return status;
    if (setjmp(read.errors.exit))
        return FilterJpegError;
    status = StartDecoder(read, read.bands[0]);
    if (status != FilterSuccess)
        return status;
    Inform(read);
    if (!read.context->load)
        return FilterSuccess;
    read.decoder.scale_num = 1;
    read.decoder.scale_denom = ScaleDenominator(read);
    jpeg_start_decompress(&read.decoder);
    status = AllocatePicture(read);
    if (status != FilterSuccess)
        return status;
    return DecodeBands(read);
}

// Frees what the read holds and stores the picture when all went well.
VRSImageFilterError Finish(JpegRead& read, VRSImageFilterError status) {
    EndDecoder(read);
    if (read.rowBlock) {
        GlobalUnlock(read.rowBlock);
        GlobalFree(read.rowBlock);
    }
    read.context->information.fileSize = FilterSaturated(FileSize(read.file));
    std::fclose(read.file);
    if (read.dibBlock)
        GlobalUnlock(read.dibBlock);
    if (status == FilterSuccess && read.dibBlock)
        status = FilterStoreDib(read.context, read.dibBlock, nullptr);
    if (status != FilterSuccess && read.dibBlock)
        GlobalFree(read.dibBlock);
    return status == FilterSuccess ? FilterReportDone(*read.context) : status;
}

} // namespace

int32_t ProbePictJpeg(std::FILE* file, int32_t* width, int32_t* height) {
    uint8_t prefix[PictPrefix];
    const int64_t position = ftello64(file);
    const bool pict = std::fread(prefix, 1, sizeof(prefix), file) == sizeof(prefix) &&
                      std::memcmp(prefix + PictNameAt, PictName, sizeof(PictName) - 1) == 0;
    if (!pict) {
        fseeko64(file, position, SEEK_SET);
        return 0;
    }
    *width = BigEndian16(prefix + PictWidthAt);
    *height = BigEndian16(prefix + PictHeightAt);
    return 1;
}

int64_t FindJpegStart(std::FILE* file) {
    int before = -1, last = -1;
    for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file)) {
        if (before == 0xFF && last == 0xD8 && byte == 0xFF) {
            const int64_t start = ftello64(file) - 3;
            fseeko64(file, start, SEEK_SET);
            return start;
        }
        before = last;
        last = byte;
    }
    return -1;
}

void JpegErrorExit(jpeg_common_struct* common) {
    auto* errors = reinterpret_cast<JpegErrors*>(common->err);
    (*common->err->output_message)(common);
    auto* read = static_cast<JpegRead*>(common->client_data);
    jpeg_destroy(common);
    read->decoding = false;
    std::longjmp(errors->exit, 1);
}

VRSImageFilterError ReadJpegFile(VRSImageFilterContext* context) {
    VRSImageFilterError status = FilterStartRead(context);
    if (status != FilterSuccess)
        return status;
    JpegRead read = {};
    read.context = context;
    read.file = std::fopen(context->path, "rb");
    if (!read.file)
        return FilterCannotOpen;
    return Finish(read, Decode(read));
}

VRSImageFilterError ImportJpegImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib) {
    return ImportPictureWith(ReadJpegFile, progress, user, path, dib);
}
