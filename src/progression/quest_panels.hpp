#pragma once
// Two small switches of the quest screen: `KillListButton` opens and closes a list panel,
// `Tasks` switches between the kill quests and the artifact quests.
#include "platform/scene/component.hpp"
#include "platform/scene/ref.hpp"

namespace pustosh {

class GameObject;

class KillListButton : public Component {
  public:
    Ref<GameObject> list;
    bool islistopened = false;

    // Shows the list when it is marked closed, hides it when marked open, then flips the mark.
    void List();
};

class Tasks : public Component {
  public:
    Ref<GameObject> quest;  // the kill-quest panel
    Ref<GameObject> art;    // the artifact-quest panel

    void Quest();
    void Art();
};

}  // namespace pustosh
