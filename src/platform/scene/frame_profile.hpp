#pragma once
// Where a frame's time goes, by phase, for `--profile N`: a line on the log every N frames with
// the mean cost of each phase over them. Switched off (the default) it costs one test per phase.
#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace pustosh {

class FrameProfile {
  public:
    enum Phase : int {
        Input,      // input events, interface controls
        FixedCode,  // fixedUpdate of every component
        Physics,    // pose and shape sync, the Box2D step, read-back
        Triggers,   // trigger pairs found and their handlers run
        Starts,     // creation steps of newly enabled components
        Updates,    // update of every component
        Delayed,    // delayed calls, service completions and waiting tasks
        Animation,  // animation controllers and their events
        Removals,   // deferred removals
        Render,     // drawing (window mode)
        kPhases
    };
    static const char* name(Phase p);

    // Every `frames` frames (0: off) a summary line goes to the log.
    static void enable(int frames);
    static bool on() { return every_ > 0; }

    // Times a phase while in scope; does nothing when profiling is off.
    class Scope {
      public:
        explicit Scope(Phase p) : phase_(p) {
            if (on()) start_ = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (on()) add(phase_, std::chrono::steady_clock::now() - start_);
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        Phase phase_;
        std::chrono::steady_clock::time_point start_{};
    };

    // The end of a frame: counts it and logs the summary when `frames` have gone by.
    static void endFrame();
    // The summary of the frames since the last one ("" when none), and a fresh start.
    static std::string takeSummary();

  private:
    static void add(Phase p, std::chrono::steady_clock::duration d);
    static inline int every_ = 0;
    static inline int counted_ = 0;
    static inline std::uint64_t firstFrame_ = 0;
    static inline std::uint64_t frameNo_ = 0;
    static inline std::array<std::int64_t, kPhases> ns_{};
};

}  // namespace pustosh
