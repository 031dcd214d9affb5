/*
 * Gives small scene props their behaviour, each type working on its own. Those driven by contact
 * check the tag of what touches them: the player for the crane buttons, a sniper bullet for the
 * decoration, a soldier of a listed faction for the posts. The crane and the posts also keep a
 * counter between calls, which decides what a later command or frame does.
 */
#include "world/props.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/anim/animator.hpp"
#include "platform/physics/collider.hpp"
#include "platform/reflect/type_builder.hpp"
#include "platform/scene/scene.hpp"
#include "platform/scene/transform.hpp"
#include "world/show.hpp"

namespace pustosh {

using world::isPlayer;

void LampRotation::start() {
    thistratnsform = &transform();
}

void LampRotation::update(float) {
    Transform& t = transform();
    // Multiplying on the right turns the lamp about its own z axis. At the default of 1 degree a
    // frame, 60 frames a second make a full turn in 6 seconds.
    t.setRotation(t.rotation() * glm::angleAxis(glm::radians(rotationspeed), glm::vec3(0.0f, 0.0f, 1.0f)));
}

// proverka lets one direction through at a time. It starts at 1, so Vniz works and Verx does
// nothing; once KranVN has lowered it to 0 the roles swap, until KranV raises it again.
void Kran::Verx() {
    if (proverka == 0)
        if (Animator* a = animkran.get()) a->setBool("kranverx", true);
}

void Kran::Vniz() {
    if (proverka == 1)
        if (Animator* a = animkran.get()) a->setBool("kranverx", false);
}

void Kran::StartKran() {
    world::play(start_);
}
void Kran::Process() {
    world::play(process);
}
void Kran::StopKran() {
    world::play(stop);
}

void KranButtonOpen::onTriggerEnter(Collider& other) {
    if (!isPlayer(other)) return;
    world::show(kranbuttonUP, true);
    world::show(kranbuttonDOWN, true);
}

void KranButtonOpen::onTriggerExit(Collider& other) {
    if (!isPlayer(other)) return;
    world::show(kranbuttonUP, false);
    world::show(kranbuttonDOWN, false);
}

void DDekor::onTriggerEnter(Collider& other) {
    if (other.compareTag("sniperbullet")) scene().destroy(&gameObject());
}

void DDekor::update(float) {
    if (dekorhp <= 0.0f) scene().destroy(&gameObject());
}

// Entering and leaving must use the same tag test, or x would drift. Because it is a count, one of
// two colliders leaving takes x from 2 to 1 and the post stays occupied.
void PositionCheck::onTriggerEnter(Collider& other) {
    if (world::soldierTagIndex(other.gameObject().tag()) >= 0) ++x;
}

void PositionCheck::onTriggerExit(Collider& other) {
    if (world::soldierTagIndex(other.gameObject().tag()) >= 0) --x;
}

void PositionCheck::update(float) {
    if (x > 0) {
        zanyat = true;
        invoke("EngineOff", 0.4f);
    } else {
        world::show(engine, true);
        zanyat = false;
    }
}

void PositionCheck::EngineOff() {
    world::show(engine, false);
}

PUSTOSH_REGISTER {
    reflect::type<LampRotation>("LampRotation", "world").field("rotationspeed", &LampRotation::rotationspeed);
    reflect::type<Kran>("Kran", "world")
        .field("start", &Kran::start_)
        .field("process", &Kran::process)
        .field("stop", &Kran::stop)
        .field("animkran", &Kran::animkran)
        .field("proverka", &Kran::proverka)
        .op("Verx", &Kran::Verx)
        .op("Vniz", &Kran::Vniz)
        .op("KranV", &Kran::KranV)
        .op("KranVN", &Kran::KranVN)
        .op("StartKran", &Kran::StartKran)
        .op("Process", &Kran::Process)
        .op("StopKran", &Kran::StopKran);
    reflect::type<KranButtonOpen>("KranButtonOpen", "world")
        .field("kranbuttonUP", &KranButtonOpen::kranbuttonUP)
        .field("kranbuttonDOWN", &KranButtonOpen::kranbuttonDOWN);
    reflect::type<DDekor>("DDekor", "world").field("dekorhp", &DDekor::dekorhp);
    reflect::type<PositionCheck>("PositionCheck", "world")
        .field("zanyat", &PositionCheck::zanyat)
        .field("engine", &PositionCheck::engine)
        .field("x", &PositionCheck::x)
        .op("EngineOff", &PositionCheck::EngineOff);
}

}  // namespace pustosh
