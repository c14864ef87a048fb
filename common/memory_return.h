#pragma once

namespace orbelin {

// Hands memory the program has freed back to the system. The C library may
// keep freed blocks for reuse instead (glibc keeps blocks below its mmap
// threshold in its heap), so a process that dropped gigabytes of small
// blocks would otherwise stay that large until it ends. Call it after
// freeing something big; it costs a walk over the free blocks.
void ReturnFreedMemory();

}  // namespace orbelin
