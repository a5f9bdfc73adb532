/*
 * Writes the stored record of a visible page object and can read it back with the object's own
 * reader. Numbered fields go into the data block through CutRecord, which can end the block after
 * a chosen field or partway into the next. Transitions, events and the event map are separate
 * entries of the folder, written whole wherever the data is cut. WriteGraphicalRecord sets the
 * order of both.
 */
#include "tests/support/GraphicalRecordWriter.h"

#include <algorithm>
#include <functional>

#include "core/behaviour/VRSActionCodes.h"
#include "core/behaviour/VRSEventCondition.h"
#include "tests/support/TestPublication.h"

namespace {

// A count set by the test is stored as given while the codes still follow in full, so the two can
// disagree.
void WriteList(RecordWriter& data, std::optional<int16_t> count, const std::vector<StoredCode>& codes) {
    data.I16(count.value_or(int16_t(codes.size())));
    for (const StoredCode& code : codes)
        Code(data, code);
}

// Writes the fields in order up to the cut: those up to `storedFields`
// whole, then `cutInside` bytes of the next one.
class CutRecord {
public:
    CutRecord(RecordWriter& data, const GraphicalFields& f) : data(data), f(f) {}

    // Calls must come with rising numbers: the first one above `storedFields` makes the cut, and
    // later ones then write nothing.
    void Field(int number, const std::function<void()>& write) {
        if (cut)
            return;
        if (number <= f.storedFields) {
            write();
            return;
        }
        cut = true;
        if (f.cutInside == 0)
            return;
        // The field is written whole and measured, then its tail is dropped, so the field's own
        // code need not know of the cut. With `storedFields` 15 and `cutInside` 3, field 16 writes
        // two 32-bit values and loses the last 5 of its 8 bytes. A `cutInside` of the field's size
        // or more keeps it whole.
        const size_t before = data.GetBytes().size();
        write();
        const size_t size = data.GetBytes().size() - before;
        data.DropLast(size - std::min(size, size_t(f.cutInside)));
    }

private:
    RecordWriter& data;
    const GraphicalFields& f;
    bool cut = false;
};

void WriteEntries(FolderWriter& object, const GraphicalFields& f) {
    WriteTransition(object, f.showTransition);
    WriteTransition(object, f.hideTransition);
    WriteEvents(object, f.triggers);
}

void WriteImageParameters(RecordWriter& data, const GraphicalFields& f) {
    data.Rect(f.sourceLeft, f.sourceTop, f.sourceRight, f.sourceBottom).U8(f.layout).U8(f.transparency);
    // The optional value shifts what follows: `keepAspect` comes right after the transparency when
    // that is 0, four bytes later when it is 1 and one byte later when it is 2.
    if (f.transparency == 1)
        data.U32(f.colourKey);
    if (f.transparency == 2)
        data.U8(f.paletteIndex);
    data.U8(f.keepAspect);
}

} // namespace

// Stores the triggers twice, as a list of events and as a map of keys, both in the order given.
// That shared order is what pairs a key with its event.
void WriteEvents(FolderWriter& object, const std::vector<StoredTrigger>& triggers) {
    FolderWriter& events = object.Keyless();
    for (const StoredTrigger& trigger : triggers) {
        FolderWriter& event = events.Record(3, 0);
        // A page takes over the whole action: the trigger's `receiver`, `actionCode`,
        // `actionClass` and `actionFields` are then ignored.
        if (const std::optional<StoredCode>& page = trigger.page) {
            RecordWriter& action = event.Record(3, 3).Data();
            action.Code(0, 0, 1).I32(VRSActionCode::GotoPage).Code(0, 0, 0).Code(0, 0, 0).Code(0, 0, 0);
            Code(action, *page);
        } else {
            RecordWriter& action = event.Record(3, trigger.actionClass).Data();
            Code(action, trigger.receiver).I32(trigger.actionCode).Code(0, 0, 0).Code(0, 0, 0);
            if (trigger.actionFields)
                trigger.actionFields(action);
        }
        if (!trigger.variable.empty())
            event.Record(3, 23).Data().U8(VRSEventCondition::Equal).String(trigger.variable).String("1");
        event.Data().U32(0);
    }
    FolderWriter& map = object.Keyless();
    for (const StoredTrigger& trigger : triggers) {
        RecordWriter& key = map.Record(3, trigger.classIndex).Data();
        // The key's form depends on its class: a drop has the dropped object's code, a
        // synchronization a 32-bit notice and then its source, the others a 16-bit value.
        if (trigger.classIndex == StoredTrigger::Drop)
            Code(key, trigger.dropped);
        else if (trigger.classIndex == StoredTrigger::Synchronization)
            Code(key.U32(trigger.value), trigger.dropped);
        else
            key.U16(trigger.value);
    }
    // The map's data lists the event index for each key in turn, so three triggers store 0, 1, 2.
    RecordWriter& indexes = map.Data();
    for (size_t i = 0; i < triggers.size(); ++i)
        indexes.I16(int16_t(i));
}

void WriteGraphicalRecord(FolderWriter& object, const GraphicalFields& f) {
    RecordWriter& data = object.Data();
    CutRecord record(data, f);
    record.Field(1, [&] { data.U8(f.textPartSwitch); });
    // Numbers 2 to 4 have no Field call, so `storedFields` from 1 to 4 makes the same cut, ahead
    // of the rectangle.
    WriteEntries(object, f);
    record.Field(5, [&] { data.Rect(f.left, f.top, f.right, f.bottom); });
    record.Field(6, [&] { data.U8(f.horizontalMode); });
    record.Field(7, [&] { data.U8(f.verticalMode); });
    record.Field(8, [&] { data.U16(f.opacity); });
    record.Field(9, [&] { data.U32(f.surfaceValue1).U32(f.surfaceValue2); });
    record.Field(10, [&] { data.U8(f.surfaceSwitch); });
    record.Field(11, [&] { Code(data, f.showAnimation); });
    record.Field(12, [&] { Code(data, f.hideAnimation); });
    record.Field(13, [&] { Code(data, f.pageShownAnimation); });
    record.Field(14, [&] { data.U8(f.visibleAtStart); });
    record.Field(15, [&] { data.I32(f.autoShowDelay); });
    record.Field(16, [&] { data.I32(f.shadowX).I32(f.shadowY); });
    record.Field(17, [&] { data.U32(f.shadowColour); });
    record.Field(18, [&] { data.U16(f.shadowOpacity); });
    record.Field(19, [&] { data.U8(f.draggable); });
    // Without dragging, number 20 is passed over, and a cut after field 19 with `cutInside` set
    // falls into field 21.
    if (f.draggable)
        record.Field(20, [&] { data.U16(f.returnTime); });
    record.Field(21, [&] { data.U8(f.acceptsDrops); });
    record.Field(22, [&] { Code(data, f.imageCode); });
    record.Field(23, [&] { WriteList(data, f.acceptedCount, f.acceptedObjects); });
    record.Field(24, [&] { WriteList(data, f.allowedCount, f.allowedTargets); });
    record.Field(25, [&] { WriteImageParameters(data, f); });
    record.Field(26, [&] { data.I32(f.autoHideDelay); });
    record.Field(27, [&] { data.U8(f.blockingTransitions); });
}

bool ReadGraphicalRecord(const GraphicalFields& fields, VRSGraphicalObject::VRSGraphicalObjectProperties& record) {
    const VRSObjectCode code(1, 41, 1);
    PublicationWriter writer;
    WriteGraphicalRecord(writer.Slot(0).Object(code.category, code.classIndex, code.instance), fields);
    return ReadObjectRecord(writer, code, record);
}
