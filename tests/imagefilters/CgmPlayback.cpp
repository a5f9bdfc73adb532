/*
 * Writes a CGM to a temporary file, plays its elements into a metafile in memory and keeps the
 * records for the tests to look at.
 */
#include "tests/imagefilters/CgmPlayback.h"

#include "imagefilters/VRSCgmDrawing.h"

VRSCgmOutcome CgmPlayback::Play(const CgmWriter& cgm) {
    // The old state must let go of its file before the assignment below destroys that file.
    state.reset();
    file = std::make_unique<TempFile>(cgm.Bytes(), ".cgm");
    state = std::make_unique<VRSCgmState>();
    EXPECT_TRUE(state->Open(file->Path().c_str()));
    EXPECT_GT(ReadCgmBlock(*state), 0);
    const HDC dc = BeginCgmRecording();
    VRSCgmOutcome outcome = CgmContinue;
    while (outcome == CgmContinue)
        outcome = PlayCgmElement(dc, *state);
    const HMETAFILE metafile = CloseMetaFile(dc);
    records = ReadRecords(metafile);
    DeleteMetaFile(metafile);
    return outcome;
}

VRSCgmOutcome CgmPlayback::PlayPicture(const CgmWriter& elements) {
    CgmWriter whole;
    whole.Begin().Raw(elements.Bytes()).End();
    return Play(whole);
}

std::vector<int> CallOrder(const MetafileRecord& record) {
    std::vector<int> values;
    // Reads the words backwards and signed: the stored words 4, 0xFFFF become -1, 4.
    for (auto word = record.words.rbegin(); word != record.words.rend(); ++word)
        values.push_back(int16_t(*word));
    return values;
}
