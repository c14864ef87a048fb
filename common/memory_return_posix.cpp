#include "memory_return.h"

// Any header of the C library says whether it is glibc.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orbelin {

// glibc's heap keeps freed blocks below its mmap threshold; other C
// libraries give nothing to ask for, and this does nothing there.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace orbelin
