#include "foundation/KTString.h"
