// Vector movies: a library, or an empty one with its error.
#include "display/DisplayErrors.h"
#include "vector/MovieLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    display::setErrorHandler([](const std::string&) {});
    auto library = vector::MovieLibrary::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.vmovie");
    for (const std::string& name : library->symbolNames()) (void)library->createMovieClip(name);
    return 0;
}
