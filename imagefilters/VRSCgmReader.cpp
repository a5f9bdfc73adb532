/*
 * Turns a CGM file into a packed DIB by playing its elements onto a memory metafile and
 * rasterising that metafile afterwards. The state object holds the open file, the read buffer and
 * the raster size, while the recording object owns the metafile; both clean up in their
 * destructors, so early returns need no release code. Playing has to finish and the recording has
 * to be closed before the picture can be made.
 */
#include "imagefilters/VRSCgmReader.h"

#include "imagefilters/VRSCgmDrawing.h"
#include "imagefilters/VRSCgmElement.h"
#include "imagefilters/VRSCgmState.h"
#include "imagefilters/VRSImageFilterCall.h"
#include "imagefilters/VRSImageFilterList.h"
#include "imagefilters/VRSMetafileRaster.h"

namespace {

// The metafile being recorded, and once closed the metafile recorded; what
// is left of either is deleted when it goes.
class Recording {
public:
    Recording() : dc(BeginCgmRecording()) {}
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
    ~Recording() {
        Close();
        if (metafile)
            DeleteMetaFile(metafile);
    }

    HDC Dc() const { return dc; }
    HMETAFILE Close() {
        // CloseMetaFile ends the device context, so dc is cleared; a second Close, such as the
        // destructor's, then just returns the same handle.
        if (dc)
            metafile = CloseMetaFile(dc);
        dc = nullptr;
        return metafile;
    }

private:
    HDC dc;
    HMETAFILE metafile = nullptr;
};

// The share of the file read, in percent.
int32_t Done(const VRSCgmState& state) {
    // blocksRead already counts the block now in the buffer, so one block is taken off: three
    // blocks read and position 10 make two blocks and 10 bytes. The 64-bit type leaves room for
    // the multiplication by 100.
    const int64_t read = int64_t(state.blocksRead) * VRSCgmState::BlockSize + state.readPosition - VRSCgmState::BlockSize;
    return state.fileSize > 0 ? int32_t(read * 100 / state.fileSize) : 0;
}

// A play that stopped at a refused element or the file's end still ends
// its progress at 100; the refusal stands whatever the answer.
VRSImageFilterError Ended(VRSImageFilterContext& context, VRSImageFilterError status) {
    FilterReportProgress(context, 100);
    return status;
}

// Plays the whole file; on success the recording holds its picture.
VRSImageFilterError PlayFile(VRSImageFilterContext& context, VRSCgmState& state, Recording& recording) {
    // The buffer must hold a block before the first element is played. An empty file gives 0 and a
    // failed read -1, and both end as FilterBadFile.
    if (ReadCgmBlock(state) <= 0)
        return FilterBadFile;
    for (;;) {
        switch (PlayCgmElement(recording.Dc(), state)) {
        case CgmContinue:
            if (FilterReportProgress(context, Done(state)))
                return FilterCancelled;
            break;
        case CgmEndOfMetafile:
            return FilterSuccess;
        case CgmNotAcceptable:
            return Ended(context, FilterBadCgm);
        case CgmFileEnded:
            return Ended(context, FilterBadFile);
        }
    }
}

void InformOnly(VRSImageFilterInformation& information, int64_t fileSize) {
    information = {};
    information.fileSize = FilterSaturated(fileSize);
}

} // namespace

VRSImageFilterError ReadCgmFile(VRSImageFilterContext* context) {
    if (VRSImageFilterError status = FilterStartRead(context))
        return status;
    VRSCgmState state;
    if (!state.Open(context->path))
        return FilterCannotOpen;
    // Without load the caller gets the file size alone; no block is read and no metafile is
    // started.
    if (!context->load) {
        InformOnly(context->information, state.fileSize);
        return FilterReportDone(*context);
    }
    Recording recording;
    if (!recording.Dc())
        return FilterNoMemory;
    if (VRSImageFilterError status = PlayFile(*context, state, recording))
        return status;
    // The raster size below is taken from the state after the play, since elements can change the
    // state.
    const HMETAFILE metafile = recording.Close();
    if (!metafile)
        return FilterNoMemory;
    HGLOBAL picture = nullptr;
    if (VRSImageFilterError status = RasterizeMetafile(metafile, {0, 0, state.rasterWidth, state.rasterHeight},
                                                       state.rasterWidth, state.rasterHeight, &picture))
        return status;
    // The picture is freed here when storing it fails; after a success it must not be freed here.
    if (VRSImageFilterError status = FilterStoreDib(context, picture, nullptr)) {
        GlobalFree(picture);
        return status;
    }
    return FilterReportDone(*context);
}

VRSImageFilterError ImportCgmImage(KTImageImporter::Progress progress, int32_t user, const char* path, HGLOBAL* dib) {
    return ImportPictureWith(ReadCgmFile, progress, user, path, dib);
}
