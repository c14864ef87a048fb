/*
 * Picks the C library's trim call at compile time and does nothing on other libraries.
 */
#include "memory_return.h"

#include <cstdlib>

#if defined(__GLIBC__) || defined(_WIN32)
#include <malloc.h>
#endif

namespace orbelin {

void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#elif defined(_WIN32)
    _heapmin();
#endif
}

}  // namespace orbelin
