#include "imagefilters/Reader.h"
