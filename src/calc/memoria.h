#pragma once

namespace calc {

// Gives the memory the heap holds free back to the system (glibc), so that
// what one thread let go does not add to what another is about to use.
// Does nothing where the allocator is not glibc's own: under the address
// sanitizer glibc's heap is never set up, and two first calls at once on
// two threads would read it half made.
void devolverMemoriaAoSistema();

} // namespace calc
