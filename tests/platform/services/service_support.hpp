#pragma once
// Helpers for the profile service tests: a temporary store directory and waiting on requests
// outside the frame loop.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/services/embedded_store.hpp"
#include "platform/services/services.hpp"

namespace pustosh::test {

struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

inline EmbeddedStoreConfig cheapStore(const std::filesystem::path& file) {
    EmbeddedStoreConfig c;
    c.file = file;
    c.hashPasses = 1;
    c.hashMemory = 8192;
    return c;
}

// Waits for the worker and hands the completions over until `r` is done.
template <class R>
void await(EmbeddedStore& store, CompletionQueue& q, const R& r) {
    for (int i = 0; i < 1000 && !r.done(); ++i) {
        store.flush();
        q.drain();
    }
}

}  // namespace pustosh::test
