#include "core/publication/VRSPublication.h"

#include "foundation/VRSFolderScope.h"
#include "foundation/VRSRecordFields.h"
#include "vrsfile/VRSCompiledFile.h"

// The window fields, the exit password and the cursors are held by every
// record; the fields between and after them were added later and take their
// missing-field defaults, which differ from the constructor's (a read record
// without a flag word quits neither on Escape nor on the close box).
void VRSPublication::VRSPublicationProperties::Read(VRSCompiledFile& file) {
    VRSFolderScope entry(file);
    entry.Open(VRSObjectCode::None(), VRSNextEntryKeyLength, false, true);
    ReadWindow(file);
    ReadBehaviour(file);
    cursor.Read(file);
    busyCursor.Read(file);
    ReadOptionalField(file, defaultPageColour, 0);
    ReadOptionalField(file, characterSet, 0);
    ReadOptionalField(file, hasChapterPasswords, false);
    if (hasChapterPasswords)
        ReadChapterPasswords(file);
}

void VRSPublication::VRSPublicationProperties::ReadWindow(VRSCompiledFile& file) {
    ReadField(file, hasCaption);
    ReadField(file, title);
    ReadField(file, borderStyle);
    ReadField(file, positionX);
    ReadField(file, positionY);
    ReadField(file, clientWidth);
    ReadField(file, clientHeight);
    ReadField(file, changeDisplayMode);
    ReadField(file, fullScreen);
    ReadField(file, windowStyle);
}

void VRSPublication::VRSPublicationProperties::ReadBehaviour(VRSCompiledFile& file) {
    ReadOptionalField(file, flags, 0);
    ReadOptionalField(file, idleSeconds, 600);
    ReadOptionalField(file, idlePage, VRSObjectCode(0, 0, 0));
    ReadOptionalField(file, exitPage, VRSObjectCode(0, 0, 0));
    ReadOptionalField(file, exitStaySeconds, 30);
    ReadField(file, exitPassword);
    ReadOptionalField(file, displayMode, 0);
}

void VRSPublication::VRSPublicationProperties::ReadChapterPasswords(VRSCompiledFile& file) {
    chapterPasswords.Read(file);
    ReadOptionalField(file, refusedPage, VRSObjectCode(0, 0, 0));
    uint8_t storedAskMode = 1;
    ReadOptionalField(file, storedAskMode, 1);
    askMode = storedAskMode;
}
