#pragma once
// List panels toggled beside the cases: CButton toggles one panel and closes the inventory when
// it opens; FButton keeps at most one of its three panels open.
#include <array>

#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class AudioSource;

class CButton : public Component {
  public:
    Ref<GameObject> fspisok;
    Ref<AudioSource> open, close;
    bool sopen = false;

    void SOpen();
    // Creation step: the panel starts closed.
    void start() override;
};

class FButton : public Component {
  public:
    std::array<Ref<GameObject>, 3> panels;  // fspisok, mspisok, tspisok
    Ref<AudioSource> open, close;
    std::array<bool, 3> flags{};  // sopen, mopen, topen

    void SOpen() { toggle(0); }
    void MOpen() { toggle(1); }
    void TOpen() { toggle(2); }
    // Creation step: all three panels closed.
    void start() override;

  private:
    void toggle(size_t panel);
};

}  // namespace pustosh
