#pragma once
// The refusal notice of the start and exit passwords.
#define IDS_PASSWORD_REFUSED 1800
// The icon of the player's windows.
#define IDI_PLAYER 104
