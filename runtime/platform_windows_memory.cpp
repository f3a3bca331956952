// Memory on Windows: each thread allocates from a heap of its own.
//
// A heap of Windows takes a lock for every allocation and every release. Under Wine, threads that
// wait for a heap's lock at once spin in that wait: headwriter on the Python manual took 2.5 s and
// 13 s of CPU on 15 CPUs, against 0.75 s and 0.9 s of CPU on two. With a heap for each thread, the
// lock that an allocation takes is its own thread's; a block released on another thread (a page
// worked out on a worker, taken by the caller) goes back to the heap it came from.
#include <windows.h>

#include <cstddef>
#include <new>

namespace {

// Each block begins with the heap it came from, in as many bytes as keep the rest aligned as
// operator new must.
constexpr size_t kHeader = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

HANDLE thread_heap() {
  thread_local const HANDLE heap = ::HeapCreate(0, 0, 0);
  return heap ? heap : ::GetProcessHeap();
}

}  // namespace

void* operator new(size_t size) {
  const HANDLE heap = thread_heap();
  void* block = ::HeapAlloc(heap, 0, size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<HANDLE*>(block) = heap;
  return static_cast<char*>(block) + kHeader;
}

void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  ::HeapFree(*static_cast<HANDLE*>(block), 0, block);
}

void operator delete(void* pointer, size_t /*size*/) noexcept {
  operator delete(pointer);
}
