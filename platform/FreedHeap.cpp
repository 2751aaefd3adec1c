/*
 * Returns freed heap memory through glibc's malloc_trim; elsewhere the call is empty.
 */
#include "platform/FreedHeap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orlo {

void handBackFreedHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace orlo
