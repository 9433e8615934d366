// The least a windowed GL program holds in memory: an SDL2 window with an
// OpenGL ES 2 context that clears and swaps one frame, and nothing of the game
// (no display list, no fonts, no content). `bench_startup` runs it as the anchor
// of its peak-memory figures; it prints "ready <peak resident KiB> 0" on its
// standard output, as the game's children do at their measured moments, and
// leaves without tearing down.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// VmHWM of this process, in KiB (0 when unknown).
long peakKiB() {
    long kib = 0;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::strtol(line + 6, nullptr, 10);
        std::fclose(f);
    }
    return kib;
}

}  // namespace

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    // The game's window size (bench/support/GameChild.h).
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1152, 720,
                                          SDL_WINDOW_OPENGL);
    if (!window || !SDL_GL_CreateContext(window)) return 1;
    using ClearFn = void (*)(unsigned);
    auto clear = reinterpret_cast<ClearFn>(SDL_GL_GetProcAddress("glClear"));
    if (!clear) return 1;
    constexpr unsigned kColorBufferBit = 0x4000;
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
    char line[64];
    const int n = std::snprintf(line, sizeof line, "ready %ld 0\n", peakKiB());
    if (write(STDOUT_FILENO, line, static_cast<std::size_t>(n)) != n) _exit(3);
    _exit(0);
}
