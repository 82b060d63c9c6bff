#include "shell/game.h"
#  include <SDL_mixer.h>
