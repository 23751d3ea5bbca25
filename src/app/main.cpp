#include <cstdio>

int main() {
    std::puts("hole: the engine is being assembled");
    return 0;
}
