// Answers the exit code given as its first argument after printing its
// arguments; "crash" makes it fault instead, "throw" lets an exception escape.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::printf("arg%d=[%s]\n", i, argv[i]);
    }
    std::fflush(stdout);
    if (argc > 1 && std::strcmp(argv[1], "crash") == 0) {
        volatile int* nowhere = nullptr;
        *nowhere = 1;
    }
    if (argc > 1 && std::strcmp(argv[1], "throw") == 0) {
        throw std::runtime_error("escaped");
    }
    return argc > 1 ? std::atoi(argv[1]) : 0;
}
