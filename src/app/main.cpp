// The game program. For now it starts, says so and exits.
#include <cstdio>

int main(int argc, char** argv) {
    std::printf("velkaro: started\n");
    return 0;
}
