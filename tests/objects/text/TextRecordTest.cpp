/*
 * Checks how a text record is read from stored bytes and which values stand where nothing is
 * stored. ReadText writes a set of TextFields into a publication and reads them back into a Record
 * that the calling test owns. FullText supplies a set in which the conditional fields are stored
 * too, and LinkIds and Optionals turn parts of the result into values that compare in one step.
 * Further tests cut the record short, put absurd counts into it, read twice into one Record and
 * clone it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/KTListCursor.h"
#include "objects/text/VRSPlayerText.h"
#include "tests/support/TestPublication.h"
#include "tests/support/TextRecordWriter.h"

namespace {

using Record = VRSText::VRSTextProperties;

// Used both to place the record in the publication and to find it again, so that the write and the
// read cannot drift apart.
const VRSObjectCode TextCode(1, 4, 1);

// The result tells whether the read succeeded. The caller passes the record in, so a test can look
// at it after a failed read or read into it a second time.
bool ReadText(const TextFields& fields, Record& record) {
    PublicationWriter writer;
    WriteTextRecord(writer.Slot(0).Object(TextCode.category, TextCode.classIndex, TextCode.instance), fields);
    return ReadObjectRecord(writer, TextCode, record);
}

// Two read-along steps, an input field and one link: every conditional
// field is stored.
TextFields FullText() {
    // The values differ from those a new record holds, so that a field the reader left out shows:
    // the shadow is -5,6 and not 3,3, the smoothing option 0 and not 1.
    TextFields f;
    f.rtf = "{\\rtf1 Full}";
    f.verticalAlignment = 2;
    f.textFlags = 0x3;
    f.defaultTabWidth = 40;
    f.shadowX = -5;
    f.shadowY = 6;
    f.defaultStyle = StoredTextStyle::Colour(0x123456);
    f.readAlongTagIds = {7, 9};
    f.readAlongEndTimes = {500, 1200};
    f.readAlongSound = {2, 0, 5};
    // Bit 0x1 makes this an input field, which is what brings the variable name and the length
    // limit into the record.
    f.editFlags = 0x41;
    f.variableName = "Name";
    f.maxLength = 12;
    f.linkIds = {33};
    // The three codes have instances 2, 3 and 9, so that "codes 2,3,9" in the line of optionals
    // would show two of them swapped.
    f.scrollbar = {1, 20, 2};
    f.contentResource = {4, 0, 3};
    f.extraCode = {1, 5, 9};
    f.scrollMode = 2;
    f.smoothTextOption = 0;
    return f;
}

// The ids come in the list's own order, so comparing them also checks the order and the number of
// links.
std::vector<uint32_t> LinkIds(Record& record) {
    std::vector<uint32_t> ids;
    KTListCursor<KTList<VRSText::VRSHypertextLink*, 1>> walk(record.links);
    VRSText::VRSHypertextLink* link = nullptr;
    for (bool more = walk.First(link); more; more = walk.Next(link))
        ids.push_back(link->id);
    return ids;
}

// What the read left of the optional fields, in one line.
std::string Optionals(Record& record) {
    char text[200];
    // The edit flags print in hexadecimal: 0x41 appears as "41". A line longer than the buffer
    // would be cut off, not written past its end.
    std::snprintf(text, sizeof text, "shadow %d,%d steps %d sound %d edit %x var \"%s\" max %d links %d codes %d,%d,%d mode %d smooth %d",
                  record.shadowOffsetX, record.shadowOffsetY, record.readAlongCount, record.readAlongSound.instance,
                  record.editFlags, record.variableName.CStr(), record.maxLength, record.links.GetCount(),
                  record.scrollbar.instance, record.contentResource.instance, record.extraCode.instance,
                  record.scrollMode, record.smoothTextOption);
    return text;
}

// One length to cut the record at. With links and 21 fields the scroll mode still has its starting
// value 0; the 22nd field brings the stored 2, and the 23rd turns smoothing from 1 to 0.
struct CutCase {
    bool withLinks; // the full text, else one without links, steps or input field
    int storedFields;
    bool reads;
    const char* optionals; // after a read
};

// Fills the rows whose read fails; the loop does not compare it.
const char* const Missing = "";

// Required: 2, 3, 4, 6, 7, the link count 15, and with links the link
// styles 16, the links 17 and their event lists 21.
const CutCase CutCases[] = {
    {false, 0, false, Missing},
    {false, 1, false, Missing},
    {false, 4, false, Missing},
    {false, 6, false, Missing},
    {false, 7, false, Missing},
    {false, 14, false, Missing},
    {false, 15, true, "shadow 3,3 steps 0 sound 0 edit 0 var \"\" max 0 links 0 codes 0,0,0 mode 0 smooth 1"},
    {false, 18, true, "shadow 3,3 steps 0 sound 0 edit 0 var \"\" max 0 links 0 codes 0,0,0 mode 0 smooth 1"},
    {false, 23, true, "shadow 3,3 steps 0 sound 0 edit 0 var \"\" max 0 links 0 codes 0,0,0 mode 0 smooth 1"},
    {true, 8, false, Missing},
    {true, 9, false, Missing},
    {true, 10, false, Missing},
    {true, 13, false, Missing},
    {true, 15, false, Missing},
    {true, 16, false, Missing},
    {true, 20, true, "shadow -5,6 steps 2 sound 5 edit 41 var \"Name\" max 12 links 1 codes 2,3,9 mode 0 smooth 1"},
    {true, 21, true, "shadow -5,6 steps 2 sound 5 edit 41 var \"Name\" max 12 links 1 codes 2,3,9 mode 0 smooth 1"},
    {true, 22, true, "shadow -5,6 steps 2 sound 5 edit 41 var \"Name\" max 12 links 1 codes 2,3,9 mode 2 smooth 1"},
    {true, 23, true, "shadow -5,6 steps 2 sound 5 edit 41 var \"Name\" max 12 links 1 codes 2,3,9 mode 2 smooth 0"},
};

} // namespace

TEST(TextRecord, StartsWithAFreshEnginesSettingsAndItsOwnColours) {
    Record record;
    // The expected RTF is asked of a new engine instead of being spelled out, so this check
    // follows the engine if its empty document changes.
    KTRichText fresh;
    KTString rtf;
    fresh.GetRtf(rtf, false);
    EXPECT_STREQ(record.rtf.CStr(), rtf.CStr());
    EXPECT_EQ(record.verticalAlignment, fresh.GetVerticalAlignment());
    EXPECT_EQ(record.textFlags, 0x1u);
    EXPECT_EQ(record.defaultTabWidth, 30u);
    EXPECT_EQ(record.defaultStyle.GetStyleName(), KTString("<default>"));
    EXPECT_EQ(record.highlightStyle.GetTextColour().value, 0x6464FFu);
    EXPECT_EQ(record.linkStyleNormal.GetTextColour().value, 0x6464C8u);
    EXPECT_EQ(record.linkStyleHover.GetTextColour().value, 0x64C864u);
    // This style has no colour of its own, so the flag is checked and not a value.
    EXPECT_FALSE(record.linkStyleState1.GetTextColour().isSet);
    EXPECT_EQ(record.linkStylePressed.GetTextColour().value, 0xC86464u);
    EXPECT_EQ(record.editFlags, 0xBEu);
    EXPECT_EQ(record.applyPending, 1);
    EXPECT_EQ(Optionals(record), "shadow 3,3 steps 0 sound 0 edit be var \"\" max 0 links 0 codes 0,0,0 mode 0 smooth 1");
    EXPECT_EQ(record.horizontalMode, 1);
    EXPECT_EQ(record.verticalMode, 2);
}

TEST(TextRecord, ReadsEveryFieldAfterTheHotSpotRecord) {
    Record record;
    ASSERT_TRUE(ReadText(FullText(), record));
    EXPECT_STREQ(record.rtf.CStr(), "{\\rtf1 Full}");
    EXPECT_EQ(record.verticalAlignment, 2);
    EXPECT_EQ(record.textFlags, 0x3u);
    EXPECT_EQ(record.defaultTabWidth, 40u);
    EXPECT_EQ(record.defaultStyle.GetTextColour().value, 0x123456u);
    EXPECT_EQ(record.readAlongTagIds, (std::vector<uint32_t>{7, 9}));
    EXPECT_EQ(record.readAlongEndTimes, (std::vector<uint32_t>{500, 1200}));
    EXPECT_EQ(LinkIds(record), std::vector<uint32_t>{33});
    // FullText sets no link styles. The 1 and 4 are what the writer stores by itself, and differ
    // from a new record's link colours.
    EXPECT_EQ(record.linkStyleNormal.GetTextColour().value, 1u);
    EXPECT_EQ(record.linkStylePressed.GetTextColour().value, 4u);
    EXPECT_EQ(record.applyPending, 1);
    EXPECT_EQ(record.designRect, VRSRect(0, 0, 100, 50));
}

TEST(TextRecord, CutAtEachFieldReadsOnlyWhenWhatIsMissingIsOptional) {
    for (const CutCase& c : CutCases) {
        TextFields fields = c.withLinks ? FullText() : TextFields{};
        fields.storedFields = c.storedFields;
        // A new record for each row: a field that is not stored must show its starting value, not
        // what the row before has read.
        Record record;
        const bool reads = ReadText(fields, record);
        EXPECT_EQ(reads, c.reads) << (c.withLinks ? "full" : "plain") << ", " << c.storedFields << " fields";
        // A row that reads or fails against its expectation is reported above already; its
        // optional fields would only add noise.
        if (reads && c.reads) {
            EXPECT_EQ(Optionals(record), c.optionals) << c.storedFields << " fields";
        }
    }
}

TEST(TextRecord, ConditionalFieldsAreReadOnlyUnderTheirCondition) {
    TextFields fields = FullText();
    fields.editFlags = 0x40; // no input field: no name, no limit stored
    fields.variableName = "Ignored";
    Record record;
    ASSERT_TRUE(ReadText(fields, record));
    EXPECT_STREQ(record.variableName.CStr(), "");
    EXPECT_EQ(record.maxLength, 0);
    // The link and the scroll mode are stored after the name and the limit. Finding them intact
    // shows that the reader did not step over bytes for the two absent fields.
    EXPECT_EQ(LinkIds(record), std::vector<uint32_t>{33});
    EXPECT_EQ(record.scrollMode, 2);
}

// The read succeeds but leaves the text part as constructed: the flags stay 0x1 although FullText
// asks for 0x3, and no link appears.
TEST(TextRecord, AStoredImageHoldsNoTextFields) {
    TextFields fields = FullText();
    fields.hotSpot.graphical.textPartSwitch = 1;
    Record record;
    ASSERT_TRUE(ReadText(fields, record));
    EXPECT_EQ(record.textFlags, 0x1u);
    EXPECT_EQ(record.links.GetCount(), 0);
    EXPECT_EQ(record.applyPending, 1);
}

// A count far beyond what the record holds fails the record before anything
// is allocated for it, whatever its product with the entry size gives in 32
// bits.
TEST(TextRecord, CountsBeyondTheRecordFailIt) {
    // With entries of 8 bytes 0x20000000 comes to 0 in 32 bits, and with entries of 4 bytes
    // 0x40000001 comes to 4. Either would pass a check made on the wrapped product.
    for (uint32_t count : {0x20000000u, 0x40000001u, 0xFFFFFFFFu}) {
        TextFields steps = FullText();
        steps.readAlongCount = count;
        Record record;
        EXPECT_FALSE(ReadText(steps, record)) << "steps " << count;
        EXPECT_EQ(record.readAlongCount, 0) << "steps " << count;

        TextFields links = FullText();
        links.linkCount = count;
        EXPECT_FALSE(ReadText(links, record)) << "links " << count;
    }
}

// Links added to the old ones instead of replacing them would give 33, 4, 5.
TEST(TextRecord, ReadingAgainReplacesTheLinks) {
    Record record;
    ASSERT_TRUE(ReadText(FullText(), record));
    TextFields two = FullText();
    two.linkIds = {4, 5};
    ASSERT_TRUE(ReadText(two, record));
    EXPECT_EQ(LinkIds(record), (std::vector<uint32_t>{4, 5}));
}

TEST(TextRecord, CopiesAreDeepAndPending) {
    Record record;
    ASSERT_TRUE(ReadText(FullText(), record));
    // Cleared first, so that the 1 found in the clone must have been set by the cloning and not
    // copied.
    record.applyPending = 0;
    std::unique_ptr<VRSObjectProperties> copy(record.Clone());
    auto& text = static_cast<Record&>(*copy);
    EXPECT_EQ(text.applyPending, 1);
    EXPECT_EQ(Optionals(text), Optionals(record));
    EXPECT_EQ(LinkIds(text), LinkIds(record));
    EXPECT_EQ(text.readAlongEndTimes, record.readAlongEndTimes);
    EXPECT_EQ(text.defaultStyle.GetTextColour().value, 0x123456u);
    VRSText::VRSHypertextLink* first = nullptr;
    VRSText::VRSHypertextLink* copied = nullptr;
    // Equal ids would also be found if both lists pointed to one link, so the pointers themselves
    // are compared.
    record.links.GetAt(first, 0);
    text.links.GetAt(copied, 0);
    EXPECT_NE(first, copied);
}

// A link's state is the pointer's over one text: its clone starts normal.
TEST(TextRecord, ALinksCloneTakesItsIdButNotItsState) {
    VRSText::VRSHypertextLink link;
    link.id = 9;
    link.state = VRSText::VRSHypertextLink::Pressed;
    std::unique_ptr<VRSText::VRSHypertextLink> copy(link.Clone());
    EXPECT_EQ(copy->id, 9u);
    EXPECT_EQ(copy->state, VRSText::VRSHypertextLink::Normal);
}
