// Makes the fault named by its argument, so that the sanitize build's
// instrumentation can be seen to report it.  The sizes and offsets come from
// the command line, out of the compiler's sight.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>

namespace {

volatile int g_sink;

int at(const char* text) { return std::atoi(text); }

}  // namespace

int main(int argc, char** argv)
{
    const char* fault = argc > 1 ? argv[1] : "";
    const int one = argc > 2 ? at(argv[2]) : 1;
    if (std::strcmp(fault, "heap-overflow") == 0) {
        int* block = new int[2];
        block[one + 1] = 1;
        g_sink = block[0];
        delete[] block;
    } else if (std::strcmp(fault, "use-after-free") == 0) {
        int* block = new int[2];
        delete[] block;
        g_sink = block[one];
    } else if (std::strcmp(fault, "leak") == 0) {
        int* block = new int[4];
        block[0] = one;
        g_sink = block[0];
        block = nullptr;
    } else if (std::strcmp(fault, "signed-overflow") == 0) {
        int value = INT_MAX - 1 + one;
        g_sink = value + one;
    } else if (std::strcmp(fault, "misaligned") == 0) {
        alignas(8) char bytes[16] = {};
        int* wrong = reinterpret_cast<int*>(bytes + one);
        g_sink = *wrong;
    } else {
        std::fprintf(stderr, "usage: lur_sanitizer_probe heap-overflow|use-after-free|leak|signed-overflow|misaligned\n");
        return 2;
    }
    std::printf("no sanitizer report for %s\n", fault);
    return 0;
}
