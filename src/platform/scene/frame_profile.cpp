/*
 * Sums the time spent in each phase and turns it into a mean per frame. Scope objects feed add(),
 * and endFrame() closes each frame and logs once enough are counted. The totals are plain static
 * data without a lock, so timing belongs on one thread.
 */
#include "platform/scene/frame_profile.hpp"

#include <cstdio>

#include <spdlog/spdlog.h>

namespace pustosh {

// The names stand in the order of the enum; a new phase needs its name at the same place.
const char* FrameProfile::name(Phase p) {
    static const char* names[kPhases] = {"input",   "fixed code", "physics",   "triggers", "starts",
                                         "updates", "delayed",    "animation", "removals", "render"};
    return p >= 0 && p < kPhases ? names[p] : "?";
}

void FrameProfile::enable(int frames) {
    every_ = frames > 0 ? frames : 0;
    counted_ = 0;
    ns_.fill(0);
}

void FrameProfile::add(Phase p, std::chrono::steady_clock::duration d) {
    ns_[static_cast<size_t>(p)] += std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
}

std::string FrameProfile::takeSummary() {
    if (counted_ == 0) return {};
    std::int64_t total = 0;
    for (auto v : ns_) total += v;
    const double n = counted_;
    char buf[96];
    // Nanoseconds over frames over 1e6 gives milliseconds: 250,000,000 ns in 100 frames is 2.5 ms.
    // The frame number has already moved on, hence the minus one for the last frame.
    std::snprintf(buf, sizeof buf, "frames %llu-%llu: %.3f ms a frame (",
                  static_cast<unsigned long long>(firstFrame_), static_cast<unsigned long long>(frameNo_ - 1),
                  static_cast<double>(total) / n / 1e6);
    std::string out = buf;
    for (int p = 0; p < kPhases; ++p) {
        std::snprintf(buf, sizeof buf, "%s%s %.3f", p ? ", " : "", name(static_cast<Phase>(p)),
                      static_cast<double>(ns_[static_cast<size_t>(p)]) / n / 1e6);
        out += buf;
    }
    out += ")";
    counted_ = 0;
    firstFrame_ = frameNo_;
    ns_.fill(0);
    return out;
}

// Frames are numbered even while profiling is off. takeSummary() resets the count, which starts
// the next interval.
void FrameProfile::endFrame() {
    ++frameNo_;
    if (!on()) return;
    if (++counted_ >= every_) spdlog::info("profile: {}", takeSummary());
}

}  // namespace pustosh
