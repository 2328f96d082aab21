#include "platform/FreedMemory.h"

#include <cstdlib> // names the C library, which the test below needs

#ifdef __GLIBC__
#include <malloc.h>
#endif

void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}
