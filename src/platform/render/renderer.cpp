#include "platform/render/renderer.hpp"

#include <cstddef>

#include <SDL.h>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/interface_painter.hpp"
#include "platform/render/light2d.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/text_cache.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

static_assert(sizeof(Vertex) == sizeof(SDL_Vertex));
static_assert(offsetof(Vertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(Vertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(Vertex, u) == offsetof(SDL_Vertex, tex_coord));

View cameraView(Scene& scene, glm::vec2 screen) {
    glm::vec2 center{0.0f};
    float size = 5.0f;
    if (Camera* c = Camera::main(scene)) {
        glm::vec3 p = c->transform().position();
        center = glm::vec2{p.x, p.y} + c->shakeOffset;
        size = c->size;
    }
    View v;
    v.screenSize = screen;
    v.pixelsPerUnit = screen.y * 0.5f / size;
    const float k = v.pixelsPerUnit;
    v.worldToScreen = {
        {k, 0.0f}, {0.0f, -k}, {screen.x * 0.5f - center.x * k, screen.y * 0.5f + center.y * k}};
    return v;
}

void submitBatch(SDL_Renderer* r, DrawBatch& b) {
    if (!b.indices.empty())
        SDL_RenderGeometry(r, nullptr, reinterpret_cast<const SDL_Vertex*>(b.vertices.data()),
                           static_cast<int>(b.vertices.size()), b.indices.data(),
                           static_cast<int>(b.indices.size()));
    b.clear();
}

Renderer::Renderer(SDL_Renderer* renderer, const std::filesystem::path& dataDir)
    : sdl_(renderer),
      text_(std::make_unique<TextCache>(renderer, dataDir / "fonts" / "DejaVuSans.ttf")),
      ui_(std::make_unique<InterfacePainter>(renderer, *text_)) {
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    if (lightTexture_) SDL_DestroyTexture(lightTexture_);
}

void Renderer::lightPass(Scene& scene, const View& view, int w, int h) {
    const LightList& lights = LightList::of(scene);
    if (!needsLightPass(lights)) return;
    if (!lightTexture_ || lightW_ != w || lightH_ != h) {
        if (lightTexture_) SDL_DestroyTexture(lightTexture_);
        lightTexture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        lightW_ = w;
        lightH_ = h;
        if (!lightTexture_) return;  // no render targets: the world stays unlit
        SDL_SetTextureBlendMode(lightTexture_, SDL_BLENDMODE_MOD);
    }
    if (SDL_SetRenderTarget(sdl_, lightTexture_) != 0) return;
    const Rgba8 a = toRgba8(ambientLight(lights));
    SDL_SetRenderDrawColor(sdl_, a.r, a.g, a.b, 255);
    SDL_RenderClear(sdl_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_ADD);
    buildLightShapes(lights, view, batch_);
    submitBatch(sdl_, batch_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderCopy(sdl_, lightTexture_, nullptr, nullptr);
}

void Renderer::render(Engine& engine) {
    Scene& scene = engine.scene();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    const glm::vec2 screen{static_cast<float>(w), static_cast<float>(h)};

    Color bg{0, 0, 0, 1};
    if (Camera* c = Camera::main(scene)) bg = c->background;
    const Rgba8 b8 = toRgba8(bg);
    SDL_SetRenderDrawColor(sdl_, b8.r, b8.g, b8.b, 255);
    SDL_RenderClear(sdl_);

    const View view = cameraView(scene, screen);
    for (Renderable* r : RenderRegistry::of(scene).drawList()) r->draw(batch_, view);
    submitBatch(sdl_, batch_);
    lightPass(scene, view, w, h);
    ui_->draw(scene, screen, batch_);
    text_->endFrame();
}

}  // namespace pustosh
