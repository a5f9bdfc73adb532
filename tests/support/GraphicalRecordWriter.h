#pragma once
// The stored record of a visible page object, written into an object's
// folder field by field: the data block with the entries of the two
// transitions and of the events and their map where they stand among the
// fields. `storedFields` cuts the data block after that field (the entries
// are always written); `cutInside` then keeps only that many bytes of the
// next field.
//
//   GraphicalFields f;
//   f.opacity = 128;
//   f.storedFields = 24;                                 // no image parameters on
//   WriteGraphicalRecord(writer.Slot(0).Object(1, 41, 1), f);
//   VRSGraphicalObject::VRSGraphicalObjectProperties record;
//   EXPECT_TRUE(ReadGraphicalRecord(f, record));
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "objects/graphical/VRSGraphicalObject.h"
#include "tests/support/PublicationFixture.h"
#include "tests/support/PublicationWriter.h"

// An entry of the record's event map with an event of its own, which sends
// one action of the code given, at once, to `receiver` (EventReceiver unless
// changed); with a page, a go-to-page action of that target to the player
// instead. With a variable, the event's condition is that the variable's
// value equals "1". A drop trigger (DropOf) names the dropped object, a
// synchronization trigger (NoticeOf) the notice and the object whose media
// start or end. The action is a plain object action (3, 1) unless
// `actionClass` names another class, whose own fields `actionFields` writes
// after the base ones.
struct StoredTrigger {
    static constexpr StoredCode EventReceiver{1, 90, 1};
    static constexpr uint16_t Mouse = 14; // the class index of the trigger
    static constexpr uint16_t Keyboard = 15;
    static constexpr uint16_t Drop = 16;
    static constexpr uint16_t Synchronization = 17;
    static constexpr uint16_t AutoStart = 22;

    static StoredTrigger DropOf(StoredCode dropped, int32_t actionCode) {
        StoredTrigger trigger(Drop, 0, actionCode);
        trigger.dropped = dropped;
        return trigger;
    }
    // With a page: a go-to-page action of that target to the player.
    static StoredTrigger NoticeOf(uint16_t notice, StoredCode source, int32_t actionCode,
                                  std::optional<StoredCode> page = {}) {
        StoredTrigger trigger(Synchronization, notice, actionCode, page);
        trigger.dropped = source;
        return trigger;
    }

    StoredTrigger(uint16_t classIndex, uint16_t value, int32_t actionCode, std::optional<StoredCode> page = {},
                  std::string variable = {})
        : classIndex(classIndex), value(value), actionCode(actionCode), page(page), variable(std::move(variable)) {}

    uint16_t classIndex;
    uint16_t value; // the mouse code or the key
    int32_t actionCode;
    std::optional<StoredCode> page;
    std::string variable;
    StoredCode dropped{0, 0, 0}; // or the source of a synchronization trigger
    StoredCode receiver = EventReceiver;
    uint16_t actionClass = 1;
    std::function<void(RecordWriter&)> actionFields;
};

struct GraphicalFields {
    uint8_t textPartSwitch = 0;
    TransitionFields showTransition; // effect name empty: none
    TransitionFields hideTransition;
    int32_t left = 0, top = 0, right = 100, bottom = 50;
    uint8_t horizontalMode = 1;
    uint8_t verticalMode = 1;
    uint16_t opacity = 256;
    uint32_t surfaceValue1 = 0, surfaceValue2 = 0;
    uint8_t surfaceSwitch = 0;
    StoredCode showAnimation{0, 0, 0};
    StoredCode hideAnimation{0, 0, 0};
    StoredCode pageShownAnimation{0, 0, 0};
    uint8_t visibleAtStart = 1;
    int32_t autoShowDelay = -1;
    int32_t shadowX = 0, shadowY = 0;
    uint32_t shadowColour = 0;
    uint16_t shadowOpacity = 256;
    uint8_t draggable = 0;
    uint16_t returnTime = 1000; // stored only when draggable
    uint8_t acceptsDrops = 0;
    StoredCode imageCode{0, 0, 0};
    std::optional<int16_t> acceptedCount; // none: the size of the list
    std::vector<StoredCode> acceptedObjects;
    std::optional<int16_t> allowedCount;
    std::vector<StoredCode> allowedTargets;
    int32_t sourceLeft = 0, sourceTop = 0, sourceRight = -1, sourceBottom = -1;
    uint8_t layout = 1;
    uint8_t transparency = 0;
    uint32_t colourKey = 0xFF00FF; // stored only with transparency 1
    uint8_t paletteIndex = 0;      // stored only with transparency 2
    uint8_t keepAspect = 1;
    int32_t autoHideDelay = -1;
    uint8_t blockingTransitions = 1;

    std::vector<StoredTrigger> triggers;

    int storedFields = 27;
    int cutInside = 0;
};

void WriteGraphicalRecord(FolderWriter& object, const GraphicalFields& fields);

// The entries of the event list and the event map of an object's record, as
// every page object stores them.
void WriteEvents(FolderWriter& object, const std::vector<StoredTrigger>& triggers);
// Each of the two entries alone, for records that keep them apart.
void WriteEventList(FolderWriter& object, const std::vector<StoredTrigger>& triggers);
void WriteEventMap(FolderWriter& object, const std::vector<StoredTrigger>& triggers);

// Writes the record into an object's folder and reads it back with the
// record's own reader; false when the reader raised the file's failure for
// a record cut short or damaged (the record then holds what was read).
bool ReadGraphicalRecord(const GraphicalFields& fields, VRSGraphicalObject::VRSGraphicalObjectProperties& record);
