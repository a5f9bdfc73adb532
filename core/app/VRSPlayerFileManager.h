#pragma once
#include "vrsfile/VRSFileManager.h"

// The player's file manager: paths resolve as the base resolves them.
class VRSPlayerFileManager : public VRSFileManager {};
