// SPDX-License-Identifier: GPL-3.0-or-later
/* The floor under the game's start-up: a bare SDL window of the game's size with the same
 * renderer choice, presenting one cleared frame. It prints how long after the process started
 * that frame was presented, timed the way the game times its own first frame, and its peak
 * memory.
 *
 * Given SECONDS it then stays open that long, presenting a full-screen textured quad every frame
 * at the display's pace (sleeping the rest of a 60 Hz frame where the renderer does not wait):
 * the floor under the game's CPU while its screen redraws. With "wait" it instead sleeps in
 * SDL_WaitEvent and presents nothing more: the floor of a window with nothing to redraw.
 *
 * usage: bare_window [gpu|software] [SECONDS] [quad|wait]   (software, quad by default) */
#define _GNU_SOURCE /* CLOCK_BOOTTIME */
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static double bootSeconds(void) {
  struct timespec t;
  clock_gettime(CLOCK_BOOTTIME, &t);
  return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

/* Process start in seconds since boot, from the tick count of /proc/self/stat (field 22), which
 * is rounded down: the true start lies within one tick after it and before `entered`, so take the
 * middle of that window. Falls back to `entered`. */
static double processStart(double entered) {
  char line[1024];
  FILE* f = fopen("/proc/self/stat", "r");
  if (!f) return entered;
  size_t n = fread(line, 1, sizeof line - 1, f);
  fclose(f);
  line[n] = 0;
  char* p = strrchr(line, ')');
  if (!p) return entered;
  p += 2; /* field 3 */
  for (int field = 3; field < 22 && p; ++field) {
    p = strchr(p, ' ');
    if (p) ++p;
  }
  if (!p) return entered;
  double tick = 1.0 / (double)sysconf(_SC_CLK_TCK);
  double start = strtod(p, NULL) * tick;
  double window = entered - start;
  if (window < 0) window = 0;
  if (window > tick) window = tick;
  return start + window * 0.5;
}

static long peakKiB(void) {
  char line[256];
  long kib = -1;
  FILE* f = fopen("/proc/self/status", "r");
  if (!f) return -1;
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, "VmHWM:", 6) == 0) kib = strtol(line + 6, NULL, 10);
  }
  fclose(f);
  return kib;
}

int main(int argc, char** argv) {
  const double entered = bootSeconds();
  const int gpu = argc > 1 && strcmp(argv[1], "gpu") == 0;
  if (argc > 1 && !gpu && strcmp(argv[1], "software") != 0) {
    fprintf(stderr, "usage: bare_window [gpu|software] [SECONDS] [quad|wait]\n");
    return 2;
  }
  /* As the game does for its software renderer: no OpenGL probe behind the window surface. */
  if (!gpu) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  Uint32 flags = gpu ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC : SDL_RENDERER_SOFTWARE;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags);
  if (!renderer) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(renderer, 48, 77, 120, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  const double ms = (bootSeconds() - processStart(entered)) * 1000.0;
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  printf("first frame presented after %.0f ms (%s renderer '%s', peak memory %ld KiB)\n", ms,
         gpu ? "gpu" : "software", info.name, peakKiB());
  fflush(stdout);
  const double seconds = argc > 2 ? strtod(argv[2], NULL) : 0.0;
  const int wait = argc > 3 && strcmp(argv[3], "wait") == 0;
  if (seconds > 0 && wait) {
    const double end = bootSeconds() + seconds;
    int running = 1;
    while (running) {
      const double left = end - bootSeconds();
      if (left <= 0) break;
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, (int)(left * 1000.0) + 1) && e.type == SDL_QUIT) running = 0;
    }
  } else if (seconds > 0) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    SDL_Texture* quad =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    Uint32* pixels = malloc((size_t)w * (size_t)h * 4);
    if (quad && pixels) {
      for (int i = 0; i < w * h; ++i) pixels[i] = 0xFF000000u | (Uint32)(i * 2654435761u >> 8);
      SDL_UpdateTexture(quad, NULL, pixels, w * 4);
    }
    free(pixels);
    const double end = bootSeconds() + seconds;
    int running = 1;
    while (running && bootSeconds() < end) {
      const double begin = bootSeconds();
      SDL_Event e;
      while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT) running = 0;
      SDL_RenderClear(renderer);
      if (quad) SDL_RenderCopy(renderer, quad, NULL, NULL);
      SDL_RenderPresent(renderer);
      const double spent = bootSeconds() - begin;
      if (spent < 1.0 / 60.0 - 0.0005) SDL_Delay((Uint32)((1.0 / 60.0 - spent) * 1000.0));
    }
    if (quad) SDL_DestroyTexture(quad);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
