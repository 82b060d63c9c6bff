#include "platform/core/engine.h"
#include "levels/level.h"
