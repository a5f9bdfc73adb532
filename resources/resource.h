#pragma once
// The refusal notice of the start and exit passwords.
#define IDS_PASSWORD_REFUSED 1800
// The question asked once a run before a page connects to the Internet.
#define IDS_INTERNET_QUESTION 61559
// The password dialog of the start, exit and chapter passwords, and its text box.
#define IDD_PASSWORD 101
#define IDC_PASSWORD_TEXT 1128
// The bookmarks dialog, its list and buttons, and the texts of its question
// before it deletes every bookmark.
#define IDD_BOOKMARKS 102
#define IDC_BOOKMARK_ADD 1264
#define IDC_BOOKMARK_LIST 1276
#define IDC_BOOKMARK_DELETE 1699
#define IDC_BOOKMARK_GO 1702
#define IDC_BOOKMARK_DELETE_ALL 1707
#define IDS_BOOKMARKS_DELETE_ALL 2
#define IDS_WARNING 61560
// The notice shown while pages print, whose Annulla stops the printing.
#define IDD_PRINTING 103
// The icon of the player's windows.
#define IDI_PLAYER 104
// The screen saver's settings dialog, which says it has none.
#define IDD_SAVER_SETTINGS 2003
