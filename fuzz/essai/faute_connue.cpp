// A target with a fault a sanitizer reports: an input starting with 'X' writes one byte past a
// block. It checks that a replay's report reaches the output with the input that caused it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 0 && data[0] == 'X') {
        volatile char* bloc = static_cast<char*>(std::malloc(4));
        bloc[4] = 1;
        std::free(const_cast<char*>(bloc));
    }
    return 0;
}
