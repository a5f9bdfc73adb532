/*
 * Writes the records of hot spots and of the objects built on them by nesting. The button,
 * slideshow and video writers each open a keyless entry, have WriteHotSpotRecord fill its first
 * entry, and then put their own fields in the outer entry's data.
 */
#include "tests/support/HotSpotRecordWriter.h"

void WriteHotSpotRecord(FolderWriter& folder, const HotSpotFields& f) {
    FolderWriter& record = folder.Keyless();
    WriteGraphicalRecord(record, f.graphical);
    // This is the data block WriteGraphicalRecord has just filled, so the hot-spot fields continue
    // straight after the graphical ones and the order of the calls matters.
    RecordWriter& data = record.Data();
    data.U8(f.passThrough);
    WriteIdentifier(record, f.cursor);
    WriteIdentifier(record, f.heldCursor);
    if (f.autoRepeat)
        data.U8(*f.autoRepeat);
}

void WriteButtonRecord(FolderWriter& folder, const ButtonFields& f) {
    FolderWriter& record = folder.Keyless();
    WriteHotSpotRecord(record, f.hotSpot);
    RecordWriter& data = record.Data();
    data.U16(f.flags);
    for (const StoredCode* code : {&f.upPicture, &f.pressedPicture, &f.hoverPicture})
        Code(data, *code);
    data.U32(f.faceColour).U32(f.lightColour).U32(f.darkColour).I16(f.bevelWidth);
}

void WriteSlideshowRecord(FolderWriter& folder, const SlideshowFields& f) {
    FolderWriter& record = folder.Keyless();
    WriteHotSpotRecord(record, f.hotSpot);
    RecordWriter& data = record.Data();
    data.I16(f.showFlags).I16(f.loops).I16(f.count.value_or(int16_t(f.slides.size())));
    // Slides are stored by column: two slides give both times, then both resources, with the
    // transitions as entries of the record. A count set by the test does not change how many are
    // written.
    for (const SlideFields& slide : f.slides)
        data.U32(slide.time);
    for (const SlideFields& slide : f.slides)
        Code(data, slide.resource);
    for (const SlideFields& slide : f.slides)
        WriteTransition(record, slide.effect);
}

void WriteVideoRecord(FolderWriter& folder, const VideoFields& f) {
    FolderWriter& record = folder.Keyless();
    WriteHotSpotRecord(record, f.hotSpot);
    RecordWriter& data = record.Data();
    data.U16(f.videoFlags).I16(f.repeat).U32(f.keyColour);
    if (f.noSound)
        data.U8(*f.noSound);
}
