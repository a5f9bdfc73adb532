#pragma once
// PublicationFixture writes the records of the object tree's upper levels
// (the publication, its chapters and their pages) field by field, so that
// reader tests and the bundled demo build them the same way.
//
//   PublicationWriter pub;
//   FolderWriter& root = WritePublication(pub, PublicationRoot{});
//   FolderWriter& chapter = WriteChapter(root, 1, ChapterFields{});
//   FolderWriter& page = WritePage(chapter, 1, PageFields{});   // objects go into `page`
//
// Each record writes its fields in stored order; `storedFields` cuts a
// record after that many of its numbered fields, as an older file has it.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/PublicationWriter.h"
#include "tests/support/TransitionFields.h"

struct StoredCode {
    uint16_t category = 0;
    uint16_t classIndex = 0;
    int32_t instance = 0;
};

struct StoredPassword {
    std::string text;
    std::vector<StoredCode> chapters; // the terminating all-zero code is added
    bool terminated = true;           // false: the record ends inside the code list
};

// The publication's property record, fields 1 to 23.
struct PublicationFields {
    uint8_t hasCaption = 1;
    std::string title = "Publication";
    uint32_t borderStyle = 1;
    int32_t positionX = 50;
    int32_t positionY = 50;
    int32_t clientWidth = 640;
    int32_t clientHeight = 480;
    uint8_t changeDisplayMode = 0;
    uint8_t fullScreen = 0;
    uint32_t windowStyle = 0x00CB0000;
    uint32_t flags = 0x30;
    uint32_t idleSeconds = 600;
    StoredCode idlePage;
    StoredCode exitPage;
    uint32_t exitStaySeconds = 30;
    std::string exitPassword;
    uint8_t displayMode = 0;
    std::string cursor;     // field 16, a keyless entry
    std::string busyCursor; // field 17, a keyless entry
    uint32_t defaultPageColour = 0;
    int16_t characterSet = 0;
    uint8_t hasChapterPasswords = 0;
    bool storesPasswordFields = false; // fields 21-23 also with the switch off
    std::vector<StoredPassword> chapterPasswords;
    int32_t passwordCount = -1; // the stored count; -1: the list's size
    StoredCode refusedPage;
    uint8_t askMode = 1;
    int storedFields = 23; // the cursors (16, 17) are entries and always written
};

// The publication's record folder ({0,1} in slot 0): the colour depth, the
// palette when the depth is 8, the search dictionary, the control-library
// request and the property record.
struct PublicationRoot {
    // The root's class code, the key of its record folder; {0,1} is the
    // publication's own, another names a class that a test registers.
    uint16_t category = 0;
    uint16_t classIndex = 1;
    bool storesColourDepth = true;
    int32_t colourDepth = 24;
    std::vector<uint32_t> palette;    // 0x00RRGGBB per entry, stored blue, green, red, 0
    std::vector<uint8_t> dictionary;  // stored after its length
    int64_t dictionaryLength = -1;    // the stored length; -1: the dictionary's own size
    uint8_t needsControlLibrary = 0;
    PublicationFields fields;
};

struct ChapterFields {
    int32_t windowWidth = 640;
    int32_t windowHeight = 480;
    uint8_t ownWindow = 0;
    uint8_t hasCaption = 1;
    std::string title;
    uint32_t borderStyle = 0;
    int32_t positionX = 0;
    int32_t positionY = 0;
    int32_t clientWidth = 640;
    int32_t clientHeight = 480;
    uint32_t extraStyle = 0x00CB0000;
    uint8_t keepAspectRatio = 0;
    int storedFields = 9;
};

struct PageFields {
    uint32_t backgroundColour = 0xFFFFFFFF;
    int32_t left = 0, top = 0, right = 640, bottom = 480;
    std::string name;
    int32_t autoAdvanceDelay = -1;
    StoredCode autoAdvanceTarget;
    TransitionFields transitionIn; // effect name empty: none
    TransitionFields transitionOut;
    uint8_t soundStopFlags = 0;
    int storedFields = 8;      // of the data block's fields 1-5 and 8
    bool storesEventMap = true;
    // The page's own events: the action codes of each, sent at once to the
    // receiver {1,2,n} of the same number as the code.
    std::vector<std::vector<int32_t>> events;
    // The map's entries, all automatic-start triggers: the event index of each.
    std::vector<int16_t> autoStartEvents;
};

// Writes the object code into the record, category, class index, instance.
RecordWriter& Code(RecordWriter& record, const StoredCode& code);
// Writes an outside file's identifier as a keyless entry of the folder: the
// path, with its location (-1: the path as it is) and its resource type (1:
// an ordinary file, 2: a picture read decoded).
void WriteIdentifier(FolderWriter& folder, const std::string& path, int16_t location = -1,
                     uint8_t resourceType = 1);

// Writes slot 0 and the publication's record folder; the chapters go into
// the folder returned.
FolderWriter& WritePublication(PublicationWriter& publication, const PublicationRoot& root);
// Writes a chapter's folder and record; its pages go into the folder returned.
FolderWriter& WriteChapter(FolderWriter& publication, int32_t instance, const ChapterFields& fields);
// Writes a page's folder and record; its objects go into the folder returned.
FolderWriter& WritePage(FolderWriter& chapter, int32_t instance, const PageFields& fields);
