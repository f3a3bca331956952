// How linkpager's own objects are allocated. Built with the collector (LINKPAGER_COLLECTOR), the
// collector's finalizable base class is `Collected`: an object made with new is reclaimed, its
// destructor run, once nothing refers to it, and `letGo` leaves it to the collector. Built
// without it, `Collected` is an empty base and `letGo` deletes the object at once.
#pragma once

#ifdef LINKPAGER_COLLECTOR
#include <gc.h>
#include <gc_cpp.h>

using Collected = gc_cleanup;

// Starts the collector; called first thing in main().
inline void startCollector() {
  GC_INIT();
}

template <class T>
void letGo(T* /*object*/) {}

#else

class Collected {
 public:
  virtual ~Collected() = default;
};

inline void startCollector() {}

template <class T>
void letGo(T* object) {
  delete object;
}

#endif
