#include "tests/support/TransitionFields.h"

#include <functional>

namespace {

TransitionFields Transition(const char* name, uint16_t classIndex, const std::function<void(RecordWriter&)>& fields) {
    RecordWriter record(0);
    fields(record);
    TransitionFields transition(name);
    transition.category = 3;
    transition.classIndex = classIndex;
    transition.record = record.GetBytes();
    return transition;
}

} // namespace

TransitionFields FadeTransition(int16_t duration, int16_t steps, int32_t colour) {
    return Transition("Fade", 10, [&](RecordWriter& r) { r.I16(duration).I16(steps).I32(colour); });
}

TransitionFields PixelTransition(int32_t duration, uint8_t mode) {
    return Transition("Pixel", 11, [&](RecordWriter& r) { r.I32(duration).U8(mode); });
}

TransitionFields BlindTransition(int16_t count, uint8_t mode, int16_t duration, uint8_t keepContent,
                                 uint8_t vertical) {
    return Transition("Blind", 8, [&](RecordWriter& r) {
        r.I16(count).U8(mode).I16(duration).U8(keepContent).U8(vertical);
    });
}

TransitionFields ScrollTransition(int32_t dx, int32_t dy, int32_t duration, uint16_t wipe) {
    return Transition("Scroll", 9, [&](RecordWriter& r) { r.I32(dx).I32(dy).I32(duration).U16(wipe); });
}

TransitionFields SlideTransition(int32_t dx, int32_t dy, int32_t duration) {
    return Transition("Slide", 27, [&](RecordWriter& r) { r.I32(dx).I32(dy).I32(duration); });
}

TransitionFields BlockTransition(const char* name, int32_t columns, int32_t rows, int32_t duration, uint8_t order) {
    return Transition(name, 7, [&](RecordWriter& r) { r.I32(columns).I32(rows).I32(duration).U8(order); });
}

TransitionFields ShapeTransition(uint8_t shape, int16_t points, int32_t columns, int32_t rows, int32_t rotation,
                                 int32_t duration) {
    return Transition("Shape", 29, [&](RecordWriter& r) {
        r.U8(shape).I16(256).I16(points).I32(columns).I32(rows).I32(rotation).I32(duration);
    });
}

TransitionFields ZoomTransition(int32_t duration, uint8_t flags) {
    return Transition("Zoom", 28, [&](RecordWriter& r) { r.I32(duration).U8(flags); });
}

void WriteTransition(FolderWriter& holder, const TransitionFields& transition) {
    FolderWriter& entry = holder.Keyless();
    entry.Data().String(transition.name);
    if (transition.category == TransitionFields::NoRecord)
        return;
    entry.Record(transition.category, transition.classIndex).Data().Bytes(transition.record.data(),
                                                                           transition.record.size());
}
