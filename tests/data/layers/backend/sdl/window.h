#include <SDL.h>
#include <SDL_mixer.h>
