#pragma once

namespace orlo {

// Hands the free pages of every heap arena back to the system: the allocator keeps what a large
// piece of work freed for itself, spread over the heap, where the process's memory still counts
// it. It walks the arenas under their locks (milliseconds on a large heap); nothing where the C
// library has no such call.
void handBackFreedHeap();

}  // namespace orlo
