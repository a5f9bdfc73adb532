#include "vrsfile/VRSString.h"
