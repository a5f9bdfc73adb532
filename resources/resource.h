#pragma once
// The refusal notice of the start and exit passwords.
#define IDS_PASSWORD_REFUSED 1800
// The icon of the player's windows.
#define IDI_PLAYER 104
// The screen saver's settings dialog, which says it has none.
#define IDD_SAVER_SETTINGS 2003
