#pragma once
// The sound device; silent in headless mode.
namespace pustosh {

class Audio {
public:
    explicit Audio(bool enabled) : enabled_(enabled) {}
    bool enabled() const { return enabled_; }

private:
    bool enabled_;
};

}  // namespace pustosh
