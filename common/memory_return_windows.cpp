/*
 * Asks the C runtime heap to release unused memory to Windows.
 */
#include <malloc.h>

#include "memory_return.h"

namespace orbelin {

void ReturnFreedMemory() { _heapmin(); }

}  // namespace orbelin
