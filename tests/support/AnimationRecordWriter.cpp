#include "tests/support/AnimationRecordWriter.h"

#include <functional>
#include <iterator>

void WriteAnimationRecord(FolderWriter& controller, const AnimationFields& f) {
    FolderWriter& record = controller.Object(0, 0, 0);
    record.Keyless();
    record.Keyless();
    RecordWriter& data = record.Data();
    const std::function<void()> fields[] = {
        [&] {
            data.U32(f.pathCount.value_or(uint32_t(f.path.size())));
            for (const AnimationFields::Point& point : f.path)
                data.I32(point.x).I32(point.y).U16(point.segmentMs).U16(point.value);
        },
        [&] { data.U8(f.kind); },
        [&] { data.I16(f.speed); },
        [&] { data.I16(f.flyInAngle); },
        [&] { data.I16(f.flyOutAngle); },
        [&] { data.I16(f.bounceLimit); },
        [&] { data.U16(f.flyInMs); },
        [&] { data.U16(f.flyOutMs); },
    };
    // Fields 2 and 3, the count and the points, are written together.
    for (int number = 3; number <= f.storedFields && number - 3 < int(std::size(fields)); ++number)
        fields[number - 3]();
}
