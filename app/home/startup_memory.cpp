#include "app/home/startup_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tocko {

void giveBackStartupMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace tocko
