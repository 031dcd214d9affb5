/*
 * Turns a scene into SDL draw calls, back to front: background, renderables and particles, light,
 * damage markers and names, interface. The stages share one batch, filled by the drawing code and
 * emptied when submitted, so triangles must be sent before anything that has to lie over them. The
 * light is multiplied onto the finished world, which is why the overlay and the interface come
 * after it and keep their full brightness. Textures for bank images and for the light are made on
 * demand and kept between frames.
 */
#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <SDL.h>

#include "platform/scene/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/fx.hpp"
#include "platform/render/interface_painter.hpp"
#include "platform/render/light2d.hpp"
#include "platform/render/render_registry.hpp"
#include "platform/render/texture_bank.hpp"
#include "platform/render/text_cache.hpp"
#include "platform/scene/scene.hpp"

namespace pustosh {

// Batches hand their Vertex arrays to SDL by a pointer cast, so size and field positions must
// match SDL_Vertex; a change to either struct stops the build here.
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
    // The camera's size is half the visible height in world units. With size 5 on a 1920x1080
    // screen a unit is 108 pixels, so with the centre at the origin the point (1, 1) lands at
    // (1068, 432); y is negated because screen y grows downwards.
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
    // Untextured geometry is blended by this renderer-wide mode. Code that changes it, as
    // lightPass does, has to put it back.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
}

// The SDL renderer is borrowed and is not destroyed here. It must outlive this object, since
// destroying it would also free the textures released below.
Renderer::~Renderer() {
    if (lightTexture_) SDL_DestroyTexture(lightTexture_);
    for (auto& [id, t] : bankTextures_)
        if (t) SDL_DestroyTexture(t);
}

SDL_Texture* Renderer::bankTexture(std::uint32_t id) {
    if (id == 0) return nullptr;
    auto it = bankTextures_.find(id);
    if (it != bankTextures_.end()) return it->second;
    SDL_Texture* t = nullptr;
    if (const tiles::Image* img = TextureBank::get().image(id)) {
        t = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width, img->height);
        if (t) {
            SDL_UpdateTexture(t, nullptr, img->pixels.data(), img->width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    }
    // A failure is stored as null too, so a missing or unusable image is not tried again every
    // frame.
    bankTextures_.emplace(id, t);
    return t;
}

void Renderer::submitWorld(DrawBatch& b) {
    if (b.switches.empty() && b.labels.empty()) {
        submitBatch(sdl_, b);
        return;
    }
    // Merges two lists, texture switches and labels, by their position in the index array. `done`
    // counts the indices already sent, and `texture` applies to the triangles from there on.
    size_t done = 0, si = 0, li = 0;
    SDL_Texture* texture = nullptr;
    auto drawUpTo = [&](size_t end) {
        if (end <= done) return;
        SDL_RenderGeometry(sdl_, texture, reinterpret_cast<const SDL_Vertex*>(b.vertices.data()),
                           static_cast<int>(b.vertices.size()), b.indices.data() + done, static_cast<int>(end - done));
        done = end;
    };
    while (si < b.switches.size() || li < b.labels.size()) {
        // On a tie the switch goes first. With a switch and a label both at index 6, indices 0 to
        // 5 are drawn with the old texture, then the texture changes, then the label is drawn, and
        // the triangles from 6 on cover it.
        const bool sw = li >= b.labels.size() || (si < b.switches.size() && b.switches[si].firstIndex <= b.labels[li].atIndex);
        if (sw) {
            drawUpTo(b.switches[si].firstIndex);
            texture = bankTexture(b.switches[si].texture);
            ++si;
            continue;
        }
        const DrawBatch::Label& l = b.labels[li++];
        // Sending the earlier triangles first puts the label over them and under whatever follows.
        drawUpTo(l.atIndex);
        const TextCache::Entry* e = text_->get(l.text, l.pixelSize, 0, 1);
        if (!e) continue;
        // Colour and alpha modulation stay on a texture after the copy, so both are set before
        // each use.
        SDL_SetTextureColorMod(e->texture, l.color.r, l.color.g, l.color.b);
        SDL_SetTextureAlphaMod(e->texture, l.color.a);
        const SDL_FRect dst{std::round(l.center.x - static_cast<float>(e->w) * 0.5f),
                            std::round(l.center.y - static_cast<float>(e->h) * 0.5f), static_cast<float>(e->w),
                            static_cast<float>(e->h)};
        SDL_RenderCopyF(sdl_, e->texture, nullptr, &dst);
    }
    // The indices after the last switch or label are still waiting; without this call they would
    // be lost when the batch is cleared.
    drawUpTo(b.indices.size());
    b.clear();
}

void Renderer::lightPass(Scene& scene, const View& view, int w, int h) {
    const LightList& lights = LightList::of(scene);
    if (!needsLightPass(lights)) return;
    // The light texture must match the output size, so a resized window gets a new one. After a
    // failed creation the pointer is null, and the next frame that needs light tries again.
    if (!lightTexture_ || lightW_ != w || lightH_ != h) {
        if (lightTexture_) SDL_DestroyTexture(lightTexture_);
        lightTexture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        lightW_ = w;
        lightH_ = h;
        if (!lightTexture_) return;  // no render targets: the world stays unlit
        // MOD multiplies the screen by this texture: where the light sums to 0.75, a world colour
        // of 200 becomes about 150, and white leaves it unchanged.
        SDL_SetTextureBlendMode(lightTexture_, SDL_BLENDMODE_MOD);
    }
    if (SDL_SetRenderTarget(sdl_, lightTexture_) != 0) return;
    const Rgba8 a = toRgba8(ambientLight(lights));
    SDL_SetRenderDrawColor(sdl_, a.r, a.g, a.b, 255);
    SDL_RenderClear(sdl_);
    // Light shapes add up on top of the ambient colour, so overlapping ones brighten each other up
    // to white. The blend mode and the render target are both restored before the copy, or later
    // drawing would go into the light texture.
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_ADD);
    buildLightShapes(lights, view, batch_);
    submitBatch(sdl_, batch_);
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(sdl_, nullptr);
    SDL_RenderCopy(sdl_, lightTexture_, nullptr, nullptr);
}

namespace {

// A glow along the screen's edge where `dir` (world x-y) leaves the screen's centre: strongest
// in the middle of the edge piece and at the edge itself, clear towards the centre.
void edgeGlow(DrawBatch& out, glm::vec2 screen, glm::vec2 dir, Rgba8 color) {
    const glm::vec2 half = screen * 0.5f;
    const glm::vec2 d{dir.x, -dir.y};  // screen y grows downwards
    // tx and ty tell how far along d the vertical and the horizontal edges lie, and the smaller
    // one is met first; 1e30 stands for an edge never reached. On 1920x1080 with dir (1, 0.5), tx
    // is 960 and ty 1080, so the ray leaves on the right at (1920, 60).
    const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    const bool side = tx < ty;  // leaves through the left or right edge
    const glm::vec2 hit = half + d * std::min(tx, ty);
    const float length = std::min(screen.x, screen.y) * 0.45f;
    const float depth = std::min(screen.x, screen.y) * 0.1f;
    glm::vec2 along = side ? glm::vec2{0.0f, 1.0f} : glm::vec2{1.0f, 0.0f};
    glm::vec2 inward = side ? glm::vec2{d.x > 0 ? -1.0f : 1.0f, 0.0f} : glm::vec2{0.0f, d.y > 0 ? -1.0f : 1.0f};
    glm::vec2 mid = hit;
    // Keeps the whole glow on its edge. In the 1920x1080 example the length is 486 and room is
    // 297, so mid.y is held within 243 to 837 and the hit at 60 moves to 243.
    const float room = (side ? screen.y : screen.x) * 0.5f - length * 0.5f;
    if (side)
        mid.y = std::clamp(mid.y, half.y - room, half.y + room);
    else
        mid.x = std::clamp(mid.x, half.x - room, half.x + room);
    // Keeping the hue and dropping only alpha makes the interpolation fade opacity without
    // drifting towards black.
    Rgba8 clear = color;
    clear.a = 0;
    const int base = static_cast<int>(out.vertices.size());
    auto vertex = [&](glm::vec2 p, Rgba8 c) { out.vertices.push_back({p.x, p.y, c.r, c.g, c.b, c.a, 0, 0}); };
    vertex(mid - along * length * 0.5f, clear);       // 0 outer ends and middle
    vertex(mid, color);                               // 1
    vertex(mid + along * length * 0.5f, clear);       // 2
    vertex(mid - along * length * 0.3f + inward * depth, clear);  // 3 inner
    vertex(mid + inward * depth, clear);              // 4
    vertex(mid + along * length * 0.3f + inward * depth, clear);  // 5
    // Four triangles, two on each half. Vertex 1 is the only opaque one, so the glow fades out
    // from it along the edge and inwards.
    out.indices.insert(out.indices.end(), {base, base + 1, base + 4, base, base + 4, base + 3, base + 1, base + 2,
                                           base + 5, base + 1, base + 5, base + 4});
}

}  // namespace

void Renderer::overlay(Scene& scene, const Fx& fx, const View& view) {
    const double now = scene.time();
    for (const Fx::Marker& m : fx.markers()) {
        const double age = now - m.at;
        if (age < 0.0 || age >= Fx::kMarkerSeconds) continue;
        // Falls evenly from 1 at the hit to 0 at the end of the marker's life; halfway through,
        // the glow's alpha is 0.45.
        const float k = 1.0f - static_cast<float>(age) / Fx::kMarkerSeconds;
        edgeGlow(batch_, view.screenSize, m.dir, toRgba8(Color{0.9f, 0.04f, 0.02f, 0.9f * k}));
    }
    const std::vector<Fx::Label>& labels = fx.labels(scene);
    if (labels.empty()) {
        submitBatch(sdl_, batch_);
        return;
    }
    // Text height follows the screen: 1080 pixels give 23, while 500 would give 11 and is raised
    // to 12.
    const int px = std::max(12, static_cast<int>(view.screenSize.y * 0.022f));
    for (const Fx::Label& l : labels) {
        const TextCache::Entry* e = text_->get(l.text, px);
        if (!e) continue;
        const glm::vec2 p = view.worldToScreen.apply(l.at);
        const float w = static_cast<float>(e->w), h = static_cast<float>(e->h);
        // The text's bottom centre sits on the label's point; whole pixels keep the glyphs from
        // being smeared by filtering.
        const float x = std::round(p.x - w * 0.5f), y = std::round(p.y - h);
        const float pad = static_cast<float>(px) * 0.3f;
        batch_.addRect(x - pad, y - pad * 0.5f, w + pad * 2.0f, h + pad, Rgba8{14, 16, 18, 170});
        // The backing plate must be sent before the text is copied, or it would cover it. Glows
        // still waiting in the batch go out with it.
        submitBatch(sdl_, batch_);
        const Rgba8 c = toRgba8(l.color);
        SDL_SetTextureColorMod(e->texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(e->texture, c.a);
        SDL_FRect dst{x, y, w, h};
        SDL_RenderCopyF(sdl_, e->texture, nullptr, &dst);
    }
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
    Fx& fx = Fx::of(scene);
    fx.advance(scene);
    // Particles join the same batch after the renderables, so they lie over them and are dimmed by
    // the light pass as well.
    for (const Fx::Group& g : fx.groups()) drawParticles(*g.look, g.particles, batch_, view, scratch_);
    submitWorld(batch_);
    lightPass(scene, view, w, h);
    overlay(scene, fx, view);
    ui_->draw(scene, screen, batch_);
    text_->endFrame();
}

}  // namespace pustosh
