// The tile painters. Every painter works on a wrapping canvas: value noise whose lattice has the
// tile's period, and strokes and spots drawn modulo the tile's size, so copies side by side meet
// without a seam. Randomness comes from a small generator seeded by the kind and the seed, never
// the game's generator.
#include "platform/render/tile_texture.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace pustosh::tiles {

namespace {

// splitmix64: small, fast and the same everywhere.
struct Dice {
    std::uint64_t s;
    std::uint64_t next() {
        std::uint64_t z = (s += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // Keeps the top 24 bits, which a float holds exactly, so the result can reach 0 but never 1.
    float unit() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }
    // Gives 0..n-1; for n of zero or less the modulo by 1 makes the result 0.
    int below(int n) { return static_cast<int>(unit() * static_cast<float>(n)) % std::max(1, n); }
};

struct Rgb {
    float r, g, b;
};
Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb scale(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
// Takes 0xRRGGBB: in 0x4a3b2a the red byte is 74, which becomes about 0.29.
Rgb hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f};
}

// A tile being painted: colours in floats, wrapping coordinates.
struct Canvas {
    int n;
    std::vector<Rgb> px;
    Dice dice;
    std::vector<float> lattice;  // 16 × 16 random values for the noise

    // The lattice takes the first 256 draws, and the painter continues from there with the same
    // dice. The sequence of draws therefore decides the picture: adding or removing one in a
    // painter changes everything painted after it.
    Canvas(int size, std::uint64_t seed) : n(size), px(static_cast<size_t>(size * size)), dice{seed} {
        lattice.resize(16 * 16);
        for (float& v : lattice) v = dice.unit();
    }
    // The second modulo handles negative coordinates: on a 128-pixel tile, x = -3 gives -3, then
    // 125. Painters can therefore run over any edge and come out on the opposite one.
    Rgb& at(int x, int y) { return px[static_cast<size_t>(((y % n + n) % n) * n + ((x % n + n) % n))]; }

    // Value noise with `cells` lattice cells across the tile (1..16), wrapping, 0..1.
    float noise(float x, float y, int cells) const {
        const float fx = x / static_cast<float>(n) * static_cast<float>(cells);
        const float fy = y / static_cast<float>(n) * static_cast<float>(cells);
        const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
        const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
        // Wrapping at `cells` gives the noise the tile's period. With 4 cells on 128 pixels, x =
        // 127 lies in cell 3, whose right neighbour wraps to 0, the value at the left edge. The
        // row stride stays 16, so coarser noise uses a corner of the lattice, and more than 16
        // cells would run out of it.
        auto v = [&](int i, int j) {
            i = ((i % cells) + cells) % cells;
            j = ((j % cells) + cells) % cells;
            return lattice[static_cast<size_t>(j * 16 + i)];
        };
        // Smoothed weights flatten the slope at the lattice lines, which would otherwise show as
        // creases.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const float a = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
        const float b = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
        return a + (b - a) * sy;
    }
    // Three octaves of it.
    float fbm(float x, float y) const {
        // The weights add up to 1, so the sum stays within 0..1, and the whole cell counts keep it
        // seamless.
        return noise(x, y, 4) * 0.5f + noise(x, y, 8) * 0.3f + noise(x, y, 16) * 0.2f;
    }

    void fill(Rgb dark, Rgb light, float contrast = 1.0f) {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Stretches the noise around its middle: a value of 0.7 with contrast 1.1 gives
                // 0.5 + 0.2 * 2.2 = 0.94. The clamp catches what goes past either colour.
                const float t = std::clamp(
                    0.5f + (fbm(static_cast<float>(x), static_cast<float>(y)) - 0.5f) * 2.0f * contrast, 0.0f,
                    1.0f);
                at(x, y) = mix(dark, light, t);
            }
    }
    // Fine grain: every pixel a little lighter or darker.
    void grain(float amount) {
        // An amount of 0.08 scales pixels by 0.92 to 1.08. Channels may pass 1 here; byte() clamps
        // them at the end.
        for (Rgb& p : px) p = scale(p, 1.0f + (dice.unit() - 0.5f) * 2.0f * amount);
    }
    // A radius of 0 still paints the centre pixel, which asphalt() uses for its grit.
    void spot(int cx, int cy, int r, Rgb c, float alpha) {
        for (int y = -r; y <= r; ++y)
            for (int x = -r; x <= r; ++x)
                if (x * x + y * y <= r * r) at(cx + x, cy + y) = mix(at(cx + x, cy + y), c, alpha);
    }
    // A random walk from (x, y): cracks, grass blades, rust runs.
    void walk(float x, float y, float dx, float dy, int steps, float wobble, Rgb c, float alpha) {
        // The position itself is never wrapped, only the pixel lookup. Steps shorter than a pixel
        // can hit the same pixel twice and blend it more strongly.
        for (int i = 0; i < steps; ++i) {
            at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))) =
                mix(at(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))), c, alpha);
            x += dx + (dice.unit() - 0.5f) * wobble;
            y += dy + (dice.unit() - 0.5f) * wobble;
        }
    }
    void hline(int y, Rgb c, float alpha) {
        for (int x = 0; x < n; ++x) at(x, y) = mix(at(x, y), c, alpha);
    }
    void vline(int x, Rgb c, float alpha) {
        for (int y = 0; y < n; ++y) at(x, y) = mix(at(x, y), c, alpha);
    }
    int r(int k) { return dice.below(k); }
};

// Like the other painters, this lays the noise base first and details over it, in counts tied to
// the tile's width: 42 pebbles at 128 pixels. Grain comes last so that it also roughens the
// details.
void soil(Canvas& c) {
    c.fill(hex(0x4a3b2a), hex(0x7a6448), 1.1f);
    for (int i = 0; i < c.n / 3; ++i) c.spot(c.r(c.n), c.r(c.n), 1 + c.r(2), hex(0x9a8a70), 0.7f);  // pebbles
    for (int i = 0; i < c.n / 6; ++i) c.spot(c.r(c.n), c.r(c.n), 2 + c.r(3), hex(0x35291c), 0.5f);  // clods
    for (int i = 0; i < c.n / 16; ++i)
        c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), 1.0f, 0.3f, c.n / 6, 0.8f,
               hex(0x2c2218), 0.5f);  // roots
    c.grain(0.08f);
}

void grass(Canvas& c) {
    c.fill(hex(0x3d4a26), hex(0x6b7a3a), 1.0f);
    // Blades grow towards smaller y, which is up. At 128 pixels there are 256 of them, each 3 to
    // 15 steps long.
    for (int i = 0; i < c.n * 2; ++i) {  // blades, leaning a little
        const Rgb col = c.dice.unit() < 0.5f ? hex(0x8a9a48) : hex(0x2e3a1c);
        c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), (c.dice.unit() - 0.5f) * 0.6f,
               -1.0f, 3 + c.r(c.n / 10 + 1), 0.3f, col, 0.55f);
    }
    for (int i = 0; i < c.n / 20; ++i) c.spot(c.r(c.n), c.r(c.n), 1, hex(0xc9b458), 0.8f);  // dry flowers
    c.grain(0.06f);
}

void moss(Canvas& c) {
    c.fill(hex(0x26301e), hex(0x4d5f33), 1.2f);
    // The patches are faint, so they deepen where they overlap; the bright flecks come later and
    // stay on top.
    for (int i = 0; i < c.n / 4; ++i)
        c.spot(c.r(c.n), c.r(c.n), 2 + c.r(4), hex(0x2a3a36), 0.35f);  // wet patches
    for (int i = 0; i < c.n / 8; ++i) c.spot(c.r(c.n), c.r(c.n), 1, hex(0x7f9a4a), 0.7f);
    c.grain(0.07f);
}

void concrete(Canvas& c) {
    c.fill(hex(0x6d6d68), hex(0x8f8f88), 0.6f);
    // Grain goes on before the details here, so cracks, stains and joints keep even colours.
    c.grain(0.05f);
    for (int i = 0; i < c.n / 10; ++i) c.spot(c.r(c.n), c.r(c.n), 1 + c.r(2), hex(0x5a5a55), 0.5f);  // pores
    for (int i = 0; i < 3; ++i)                                                                      // cracks
        c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), 0.7f, 0.5f, c.n / 2, 1.4f,
               hex(0x3d3d3a), 0.8f);
    for (int i = 0; i < 2; ++i) c.spot(c.r(c.n), c.r(c.n), c.n / 8, hex(0x4d5548), 0.25f);  // damp stains
    // Only the first row and column are drawn, because the next copy of the tile supplies the
    // joint on the far side. Drawing both edges would double its width.
    c.hline(0, hex(0x4a4a46), 0.7f);                                                        // slab joints
    c.vline(0, hex(0x4a4a46), 0.7f);
    c.hline(1, hex(0xa8a8a0), 0.3f);
}

void rust(Canvas& c) {
    c.fill(hex(0x5a2e18), hex(0x9a5a2a), 1.2f);
    for (int i = 0; i < c.n / 3; ++i) c.spot(c.r(c.n), c.r(c.n), 1 + c.r(4), hex(0xb8703a), 0.35f);  // flakes
    for (int i = 0; i < c.n / 6; ++i)  // runs down the metal
        c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), 0.0f, 1.0f, c.n / 4, 0.5f,
               hex(0x3a1d10), 0.4f);
    for (int i = 0; i < 3; ++i) c.spot(c.r(c.n), c.r(c.n), c.n / 10, hex(0x5f5a52), 0.3f);  // old paint
    const int e = c.n / 8;
    // At 128 pixels the rivets sit at x 16, 48, 80 and 112, in rows 8 and 120. The step of 32 also
    // holds from 112 to the next copy's 16, so the row runs on evenly across tiles.
    for (int k = 0; k < 4; ++k) {  // rivets along the top and bottom
        c.spot(e + k * c.n / 4, e / 2, 2, hex(0x3a2a20), 0.9f);
        c.spot(e + k * c.n / 4, c.n - e / 2, 2, hex(0x3a2a20), 0.9f);
    }
    c.grain(0.07f);
}

void planks(Canvas& c) {
    c.fill(hex(0x4f3b26), hex(0x7a5c3a), 0.7f);
    const int boards = 4, h = c.n / boards;
    for (int b = 0; b < boards; ++b) {
        const float shade = 0.85f + c.dice.unit() * 0.3f;
        for (int y = b * h; y < (b + 1) * h; ++y)
            for (int x = 0; x < c.n; ++x) {
                Rgb& p = c.at(x, y);
                // Squeezing x and stretching y draws the noise out along the board: at 128 pixels
                // one noise cell is 32 pixels long and 2 high. The factor stays within 0.9 to 1.1.
                const float grain =
                    0.9f + 0.2f * c.noise(static_cast<float>(x) * 0.25f, static_cast<float>(y) * 4.0f, 16);
                p = scale(p, shade * grain);
            }
        c.hline(b * h, hex(0x2a1e12), 0.9f);
        // Each board gets one end joint at its own random column, so the joints do not line up.
        const int joint = c.r(c.n);
        for (int y = b * h; y < (b + 1) * h; ++y) c.at(joint, y) = mix(c.at(joint, y), hex(0x2a1e12), 0.8f);
        c.spot(c.r(c.n), b * h + h / 2, 1, hex(0x2a1e12), 0.8f);  // nail
    }
    c.grain(0.04f);
}

void asphalt(Canvas& c) {
    c.fill(hex(0x2e2f31), hex(0x45474a), 0.5f);
    // Radius 0 makes each grit a single pixel, light or dark with equal chance.
    for (int i = 0; i < c.n; ++i)
        c.spot(c.r(c.n), c.r(c.n), 0, c.dice.unit() < 0.5f ? hex(0x6a6a66) : hex(0x1c1c1e), 0.7f);
    for (int i = 0; i < 2; ++i)
        c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), 0.8f, 0.4f, c.n / 2, 1.5f,
               hex(0x1a1a1a), 0.7f);
    c.grain(0.06f);
}

void labtile(Canvas& c) {
    c.fill(hex(0x8a948c), hex(0xa3ada3), 0.4f);
    const int cells = 4, w = c.n / cells;
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            // One shade for each square, from 0.92 to 1.04, sets neighbours apart. The grout is
            // drawn afterwards so that the shading does not touch its colour.
            const float shade = 0.92f + c.dice.unit() * 0.12f;
            for (int y = j * w; y < (j + 1) * w; ++y)
                for (int x = i * w; x < (i + 1) * w; ++x) c.at(x, y) = scale(c.at(x, y), shade);
        }
    for (int k = 0; k < cells; ++k) {  // grout
        c.hline(k * w, hex(0x4a524c), 0.8f);
        c.vline(k * w, hex(0x4a524c), 0.8f);
    }
    for (int i = 0; i < 3; ++i) c.spot(c.r(c.n), c.r(c.n), c.n / 10, hex(0x5a5a3a), 0.25f);  // grime
    c.walk(static_cast<float>(c.r(c.n)), static_cast<float>(c.r(c.n)), 0.6f, 0.6f, c.n / 3, 1.2f,
           hex(0x3a403c), 0.7f);
    c.grain(0.03f);
}

struct Kind {
    const char* name;
    void (*paint)(Canvas&);
};
// An entry here is enough to make a kind known to has(), kinds(), kindList() and generate(). The
// name also feeds the seed, so renaming a kind repaints it.
constexpr Kind kKinds[] = {{"soil", soil}, {"grass", grass},   {"moss", moss},       {"concrete", concrete},
                           {"rust", rust}, {"planks", planks}, {"asphalt", asphalt}, {"labtile", labtile}};

const Kind* find(std::string_view name) {
    for (const Kind& k : kKinds)
        if (name == k.name) return &k;
    return nullptr;
}

// Clamping comes before the conversion, so a channel that grain pushed to 1.08 becomes 255 instead
// of wrapping round. A value of 0.5 rounds to 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

const std::vector<std::string>& kinds() {
    static const std::vector<std::string> v = [] {
        std::vector<std::string> out;
        for (const Kind& k : kKinds) out.emplace_back(k.name);
        return out;
    }();
    return v;
}

bool has(std::string_view kind) {
    return find(kind) != nullptr;
}

std::string kindList() {
    std::string s;
    for (const std::string& k : kinds()) s += (s.empty() ? "" : ", ") + k;
    return s;
}

Image generate(std::string_view kind, std::uint32_t seed, int size) {
    const Kind* k = find(kind);
    if (!k || size < 8 || size > 512) return {};
    std::uint64_t h = 1469598103934665603ull;
    for (char ch : kind) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
    // The seed goes into both halves of the name's hash, so it alters high and low bits alike.
    // Size is not mixed in: two sizes share the lattice and so the base pattern, while the
    // scattered details differ.
    Canvas c(size, h ^ (static_cast<std::uint64_t>(seed) << 32 | seed));
    k->paint(c);
    Image img;
    img.width = img.height = size;
    img.pixels.reserve(c.px.size());
    for (const Rgb& p : c.px) img.pixels.push_back({byte(p.r), byte(p.g), byte(p.b), 255});
    return img;
}

}  // namespace pustosh::tiles
