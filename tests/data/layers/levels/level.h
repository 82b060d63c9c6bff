#include "shell/game.h"
