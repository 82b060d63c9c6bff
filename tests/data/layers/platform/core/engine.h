// the bottom
// #include <SDL.h>
