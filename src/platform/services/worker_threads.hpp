#pragma once
// Whether the engine may start worker threads. The browser build runs without them (threads
// there need SharedArrayBuffer and cross-origin isolation of the page): its services do their
// work on the page's main thread instead, between frames, and never wait.
namespace pustosh {

#ifdef __EMSCRIPTEN__
inline constexpr bool kWorkerThreads = false;
#else
inline constexpr bool kWorkerThreads = true;
#endif

}  // namespace pustosh
