#include "tests/support/SoundRecordWriter.h"

#include <functional>

#include "tests/support/TestPublication.h"

void WriteSoundRecord(FolderWriter& object, const SoundFields& f) {
    WriteEvents(object, f.triggers);
    RecordWriter& data = object.Data();
    const std::function<void()> fields[] = {
        [&] { data.U8(f.flags); },    [&] { data.I16(f.loops); },  [&] { data.U32(f.from); },
        [&] { data.U32(f.to); },      [&] { data.I16(f.volume); }, [&] { data.U32(f.fadeIn); },
        [&] { data.U32(f.fadeOut); },
    };
    for (int field = 0; field < f.storedFields && field < int(std::size(fields)); ++field)
        fields[field]();
}

bool ReadSoundRecord(const SoundFields& fields, VRSSoundObject::VRSSoundProperties& record) {
    const VRSObjectCode code(2, 0, 1);
    PublicationWriter writer;
    WriteSoundRecord(writer.Slot(0).Object(code.category, code.classIndex, code.instance), fields);
    return ReadObjectRecord(writer, code, record);
}
