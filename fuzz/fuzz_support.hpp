#pragma once
// Shared by the fuzz targets: one headless engine on the shipped data, reused by every input,
// and a scratch data folder for targets that read files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/engine.hpp"
#include "platform/reflect/registry.hpp"
#include "platform/scene/loader.hpp"

namespace pustosh::fuzz {

inline Engine& engine() {
    static std::unique_ptr<Engine> e = [] {
        auto made = std::make_unique<Engine>(EngineConfig{defaultDataDir(), 1, true});
        made->data().loadManifest();
        return made;
    }();
    return *e;
}

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process for files a target writes.
inline const std::filesystem::path& scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("pustosh_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace pustosh::fuzz
