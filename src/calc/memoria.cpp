/*
 * Returns the free heap memory to the system through glibc's malloc_trim. The call is compiled out
 * without glibc, or when a sanitizer is detected.
 */
#include "calc/memoria.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define KORVALD_SEM_HEAP_GLIBC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) ||                         \
    __has_feature(thread_sanitizer)
#define KORVALD_SEM_HEAP_GLIBC 1
#endif
#endif

namespace calc {

void devolverMemoriaAoSistema()
{
#if defined(__GLIBC__) && !defined(KORVALD_SEM_HEAP_GLIBC)
    malloc_trim(0);
#endif
}

} // namespace calc
