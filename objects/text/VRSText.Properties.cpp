/*
 * Keeps the stored record of a text object: its defaults, its reading from a compiled file, its
 * copying and its transfer to the rich text engine. Read takes the hot spot part first and then,
 * if textPartSwitch is 0, the text fields, whose order of reading is the layout of the file. The
 * record owns its links through plain pointers in a list, so reading, copying and destruction go
 * through DeleteLinks. Reading and copying also set applyPending to mark the engine's content as
 * out of date.
 */
#include "foundation/KTListCursor.h"
#include "foundation/VRSFileException.h"
#include "foundation/VRSRecordFields.h"
#include "objects/text/VRSText.h"
#include "vrsfile/VRSCompiledFile.h"

namespace {

KTRichText::TextStyle EffectStyleOfColour(uint32_t colour) {
    KTRichText::TextStyle style;
    style.SetTextColour(colour);
    return style;
}

// Calls visit(link) for every link in order, through the list's cursor,
// which a walk of a record's links claims whether or not it changes them.
using LinkList = KTList<VRSText::VRSHypertextLink*, 1>;

template <class Visit>
void ForEachLink(const LinkList& links, Visit&& visit) {
    // The cursor needs a list it can change, hence the cast; the walk itself adds and removes
    // nothing.
    KTListCursor<LinkList> walk(const_cast<LinkList&>(links));
    VRSText::VRSHypertextLink* link = nullptr;
    for (bool more = walk.First(link); more; more = walk.Next(link))
        visit(link);
}

// A resolved copy: the look as read through the other's chain.
void CopyStyle(KTRichText::TextStyle& to, const KTRichText::TextStyle& from) {
    // Starting from a new style keeps settings of the old look from showing through where the
    // source has none.
    to = KTRichText::TextStyle(false);
    to.ResolveFrom(from);
}

} // namespace

// The caller owns the copy. The mouse state is not carried over, so the copy starts in the state
// its constructor gives it.
VRSText::VRSHypertextLink* VRSText::VRSHypertextLink::Clone() const {
    auto* copy = new VRSHypertextLink;
    copy->id = id;
    copy->events.CopyFrom(events);
    copy->eventMap.CopyFrom(eventMap);
    return copy;
}

VRSText::VRSTextProperties::VRSTextProperties()
    : highlightStyle(EffectStyleOfColour(0x6464FF)), linkStyleNormal(EffectStyleOfColour(0x6464C8)),
      linkStyleHover(EffectStyleOfColour(0x64C864)), linkStylePressed(EffectStyleOfColour(0xC86464)) {
    // The defaults are asked of a new engine, so an unread record describes the same text settings
    // as an untouched KTRichText.
    const KTRichText fresh;
    fresh.GetRtf(rtf, false);
    verticalAlignment = fresh.GetVerticalAlignment();
    defaultTabWidth = uint32_t(fresh.GetDefaultTabWidth());
    fresh.GetShadowOffset(shadowOffsetX, shadowOffsetY);
    fresh.GetDefaultStyle(defaultStyle);
    horizontalMode = 1;
    verticalMode = 2;
}

VRSText::VRSTextProperties::~VRSTextProperties() { DeleteLinks(); }

void VRSText::VRSTextProperties::DeleteLinks() {
    // Until RemoveAll the list holds pointers to deleted links, so nothing may read it between
    // these two steps.
    ForEachLink(links, [](VRSHypertextLink* link) { delete link; });
    links.RemoveAll();
}

void VRSText::VRSTextProperties::Read(VRSCompiledFile& file) {
    VRSHotSpotProperties::Read(file);
    // Set before the text fields are read, so it stands even if one of those reads throws.
    applyPending = 1;
    if (textPartSwitch == 0)
        ReadTextFields(file);
}

void VRSText::VRSTextProperties::ReadTextFields(VRSCompiledFile& file) {
    // A record can be read more than once; links from an earlier read would otherwise stay in
    // front of the new ones.
    DeleteLinks();
    rtf.Read(file);
    int8_t alignment = 0;
    ReadField(file, alignment);
    verticalAlignment = alignment;
    ReadField(file, textFlags);
    ReadField(file, defaultTabWidth);
    ReadIntPair(file, shadowOffsetX, shadowOffsetY);
    // Replaced before reading, so that no setting of the previous style remains.
    defaultStyle = KTRichText::TextStyle(false);
    defaultStyle.Read(file);
    highlightStyle = KTRichText::TextStyle(false);
    highlightStyle.Read(file);
    ReadReadAlong(file);
    ReadOptionalField(file, readAlongSound, VRSObjectCode(0, 0, 0));
    ReadInputField(file);
    uint32_t linkCount = 0;
    ReadField(file, linkCount);
    // The four link styles are in the file only when there are links. Without links nothing is
    // read for them and the current styles stay.
    if (linkCount > 0) {
        // This is the file's order, with Hover before State1; the table in ApplyStateStyle has
        // them the other way round.
        for (KTRichText::TextStyle* style : {&linkStyleNormal, &linkStyleHover, &linkStyleState1, &linkStylePressed}) {
            *style = KTRichText::TextStyle(false);
            style->Read(file);
        }
    }
    ReadLinks(file, linkCount);
    for (VRSObjectCode* code : {&scrollbar, &contentResource, &extraCode})
        ReadOptionalField(file, *code, VRSObjectCode(0, 0, 0));
    // Link events are stored apart from the ids and maps, after the object codes, so ReadLinks
    // must have built the list by now.
    ReadLinkEvents(file);
    uint8_t mode = 0;
    ReadOptionalField(file, mode, 0);
    scrollMode = mode;
    ReadOptionalField(file, smoothTextOption, 1);
}

// The count sizes two arrays of u32: it must fit in what the record still
// holds before anything is allocated for it.
void VRSText::VRSTextProperties::ReadReadAlong(VRSCompiledFile& file) {
    uint32_t count = 0;
    ReadOptionalField(file, count, 0);
    // Emptied before the size check, so a refused count leaves no entries of an earlier record
    // behind.
    readAlongTagIds.clear();
    readAlongEndTimes.clear();
    readAlongCount = 0;
    if (count == 0)
        return;
    // Each entry takes an id and a time, 8 bytes together: 1000 entries need 8000. The 64-bit
    // product matters, as a count of 0x20000000 needs 0x100000000 bytes, which would wrap to 0 in
    // 32 bits.
    if (uint64_t(count) * 2 * sizeof(uint32_t) > file.GetDataRemaining())
        throw VRSFileIncompleteReadException();
    readAlongTagIds.resize(count);
    readAlongEndTimes.resize(count);
    // The file holds all ids first and then all times, not pairs.
    for (uint32_t& id : readAlongTagIds)
        ReadField(file, id);
    for (uint32_t& time : readAlongEndTimes)
        ReadField(file, time);
    // Set last: if a read above throws, the count is still 0 and StartReadAlong does nothing.
    readAlongCount = int32_t(count);
}

void VRSText::VRSTextProperties::ReadInputField(VRSCompiledFile& file) {
    ReadOptionalField(file, editFlags, 0);
    // Cleared before the early return, so a text that is no input field keeps no name or limit
    // from an earlier read.
    variableName = "";
    maxLength = 0;
    if (!IsInputField())
        return;
    variableName.Read(file);
    uint32_t most = 0;
    ReadOptionalField(file, most, 0);
    maxLength = int32_t(most);
}

// One by one, each needing its id from the record and its map from the
// folder: a count larger than the record holds ends where either runs out,
// as a record cut short.
void VRSText::VRSTextProperties::ReadLinks(VRSCompiledFile& file, uint32_t count) {
    const VRSHypertextLink fresh;
    for (uint32_t i = 0; i < count; ++i) {
        VRSHypertextLink* link = fresh.Clone();
        // Appended before its fields are read, so that the list already owns the link if a read
        // throws and DeleteLinks can free it.
        links.Append(link);
        ReadField(file, link->id);
        try {
            link->eventMap.Read(file);
        } catch (const VRSFileFolderNotFoundException&) {
            throw VRSFileIncompleteReadException();
        }
    }
}

void VRSText::VRSTextProperties::ReadLinkEvents(VRSCompiledFile& file) {
    // Takes the links in the order in which ReadLinks appended them; the events carry no id here
    // to match them by.
    ForEachLink(links, [&file](VRSHypertextLink* link) { link->events.Read(file); });
}

void VRSText::VRSTextProperties::CopyFrom(const VRSObjectProperties& other) {
    // A record of another type, or this record itself, skips the text part. Copying from itself
    // would delete the links before they could be cloned.
    if (const auto* record = dynamic_cast<const VRSTextProperties*>(&other); record && record != this) {
        rtf = record->rtf;
        verticalAlignment = record->verticalAlignment;
        textFlags = record->textFlags;
        defaultTabWidth = record->defaultTabWidth;
        shadowOffsetX = record->shadowOffsetX;
        shadowOffsetY = record->shadowOffsetY;
        CopyStyle(defaultStyle, record->defaultStyle);
        CopyStyle(highlightStyle, record->highlightStyle);
        readAlongCount = record->readAlongCount;
        readAlongTagIds = record->readAlongTagIds;
        readAlongEndTimes = record->readAlongEndTimes;
        readAlongSound = record->readAlongSound;
        editFlags = record->editFlags;
        variableName = record->variableName;
        maxLength = record->maxLength;
        DeleteLinks();
        // Clones, not shared pointers: both records delete their own links.
        ForEachLink(record->links, [this](VRSHypertextLink* link) { links.Append(link->Clone()); });
        CopyStyle(linkStyleNormal, record->linkStyleNormal);
        CopyStyle(linkStyleHover, record->linkStyleHover);
        CopyStyle(linkStyleState1, record->linkStyleState1);
        CopyStyle(linkStylePressed, record->linkStylePressed);
        scrollbar = record->scrollbar;
        contentResource = record->contentResource;
        extraCode = record->extraCode;
        scrollMode = record->scrollMode;
        smoothTextOption = record->smoothTextOption;
        applyPending = 1;
    }
    // Runs in either case, so the hot spot part is copied even from a record that is not a text.
    VRSHotSpotProperties::CopyFrom(other);
}

// Link and highlight styles are not passed on here; they reach the text as tag effect styles.
// applyPending is left as it was.
void VRSText::VRSTextProperties::ApplyTo(KTRichText& engine) const {
    engine.SetVerticalAlignment(verticalAlignment);
    engine.SetDrawPartialLines((textFlags & DrawPartialLines) != 0);
    engine.SetDefaultTabWidth(int32_t(defaultTabWidth));
    engine.SetShadowOffset(shadowOffsetX, shadowOffsetY);
    engine.SetRtf(rtf, false);
    engine.SetDefaultStyle(defaultStyle);
}
