#include "definitions.h"

Point mouse;
int32_t mouseLeft = 0;
int32_t mouseRight = 0;
