#pragma once
// Draws a frame in window mode: the main camera's background, the scene's live renderables in
// draw order (one batched geometry call), the lighting pass when the scene has a dimmed
// global light, then the interface on top. Never used headless.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/geometry.hpp"
#include "platform/render/renderable.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace pustosh {

class Engine;
class Scene;
class TextCache;
class InterfacePainter;

// The view of the scene's main camera (or a default one at the origin) on a screen.
View cameraView(Scene& scene, glm::vec2 screenSize);

// Sends a batch to the GPU and empties it.
void submitBatch(SDL_Renderer* renderer, DrawBatch& batch);

class Renderer {
  public:

    Renderer(SDL_Renderer* renderer, const std::filesystem::path& dataDir);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the engine's scene at the renderer's output size (does not present).
    void render(Engine& engine);

    TextCache& text() { return *text_; }

  private:
    // Sends the world's batch: its texture stretches and labels in order with the triangles.
    void submitWorld(DrawBatch& batch);
    // The texture of a bank id, made on first use (null when it cannot be).
    SDL_Texture* bankTexture(std::uint32_t id);

    // Darkens the world by the ambient light and adds the lamps' light (light2d.hpp).
    void lightPass(Scene& scene, const View& view, int w, int h);
    // Over the lit world, under the interface: damage markers and names over things (fx.hpp).
    void overlay(Scene& scene, const class Fx& fx, const View& view);

    SDL_Renderer* sdl_;
    DrawBatch batch_;
    std::vector<glm::vec2> scratch_;
    SDL_Texture* lightTexture_ = nullptr;
    int lightW_ = 0, lightH_ = 0;
    std::unordered_map<std::uint32_t, SDL_Texture*> bankTextures_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<InterfacePainter> ui_;
};

}  // namespace pustosh
