// How linkpager's own objects are allocated. Built with the collector (LINKPAGER_COLLECTOR), the
// collector's finalizable base class is `Collected`: an object made with new comes from the
// collector's heap, and is reclaimed, its destructor run, once nothing refers to it; deleting it
// gives it back at once (the program does, so that what the object owns is freed at a known
// point, also under a leak checker that cannot see into the collector's heap). Built without it,
// `Collected` is an empty base and new and delete are the plain ones.
#pragma once

#ifdef LINKPAGER_COLLECTOR
#include <gc.h>
#include <gc_cpp.h>

using Collected = gc_cleanup;

// Starts the collector; called first thing in main().
inline void startCollector() {
  GC_INIT();
}

#else

class Collected {
 public:
  virtual ~Collected() = default;
};

inline void startCollector() {}

#endif
