#include <SDL.h>
#include "shell/game.h"
