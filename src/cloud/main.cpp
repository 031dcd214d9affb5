// pustosh-cloud: the profile service for many players, and its operator commands.
//   pustosh-cloud [--config FILE]                          serve
//   pustosh-cloud [--config FILE] set-version KEY true|false
//   pustosh-cloud [--config FILE] export EMAIL|UID         the account's node as JSON
//   pustosh-cloud [--config FILE] delete EMAIL|UID         the account, its node, name and tokens
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/server.hpp"
#include "platform/services/realtime_database.hpp"
#include "platform/services/services.hpp"

using namespace pustosh;
using namespace pustosh::cloud;

namespace {

// Returns the exit code for a bad command line. The help option prints the same text, but main
// then returns 0.
int usage() {
    std::fputs(
        "usage: pustosh-cloud [--config FILE] [serve | set-version KEY true|false | export EMAIL|UID |"
        " delete EMAIL|UID]\n",
        stderr);
    return 2;
}

std::optional<AccountRow> findAccount(CloudStorage& s, const std::string& who) {
    if (who.find('@') != std::string::npos) return s.accountByEmail(who);
    return s.accountById(who);
}

// Needs at least one argument, because args[0] is read at once. The result is the exit code: 0
// when done, 1 for a bad version key or an unknown account, 2 for a command that does not fit.
int operate(CloudStorage& storage, const std::vector<std::string>& args) {
    const std::string& cmd = args[0];
    if (cmd == "set-version" && args.size() == 3 && (args[2] == "true" || args[2] == "false")) {
        if (!validKey(args[1])) {
            std::fprintf(stderr, "bad version key \"%s\": %s\n", args[1].c_str(), invalidKeyReason(args[1]).c_str());
            return 1;
        }
        // Stored as a JSON boolean, not as text: `set-version 0330 false` puts false at
        // Versions/0330.
        storage.write({"Versions", args[1]}, nlohmann::json(args[2] == "true"));
        std::printf("Versions/%s = %s\n", args[1].c_str(), args[2].c_str());
        return 0;
    }
    if ((cmd == "export" || cmd == "delete") && args.size() == 2) {
        auto a = findAccount(storage, args[1]);
        if (!a) {
            std::fprintf(stderr, "no account \"%s\"\n", args[1].c_str());
            return 1;
        }
        if (cmd == "export") {
            nlohmann::json out = {{"uid", a->uid}, {"email", a->email}, {"name", a->name},
                                  {"node", storage.read({a->uid})}};
            std::cout << out.dump(2) << "\n";
        } else {
            storage.deleteAccount(a->uid);
            std::printf("deleted %s (%s)\n", a->uid.c_str(), a->email.c_str());
        }
        return 0;
    }
    return usage();
}

}  // namespace

int main(int argc, char** argv) {
    std::string config;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A --config with nothing after it is kept as an ordinary argument.
        if (a == "--config" && i + 1 < argc)
            config = argv[++i];
        else if (a == "-h" || a == "--help")
            return usage(), 0;
        else
            args.push_back(a);
    }
    CloudSettings settings;
    // The shipped argon2id cost is the floor (the test environment may lower it).
    settings.hashMemory = Services::hashMemory();
    settings.hashPasses = Services::hashPasses();
    // Remembered before loadSettings runs, since that may change both values.
    const size_t floorMemory = settings.hashMemory;
    const unsigned long long floorPasses = settings.hashPasses;
    CloudLog log;
    auto problems = loadSettings(settings, config);
    // Every problem is logged before the exit, so the operator sees them all in one run.
    for (const auto& p : problems) log.warn("settings", {{"message", p}});
    if (!problems.empty()) return 2;
    if (settings.hashMemory < floorMemory || settings.hashPasses < floorPasses) {
        log.warn("settings", {{"message", "the password hash cost is raised to the minimum"}});
        settings.hashMemory = std::max(settings.hashMemory, floorMemory);
        settings.hashPasses = std::max(settings.hashPasses, floorPasses);
    }
    std::unique_ptr<CloudStorage> storage;
    try {
        storage = openStorage(settings);
    } catch (const std::exception& e) {
        log.warn("storage", {{"message", e.what()}});
        return 1;
    }
    // Operator commands end here, before signals are blocked or a port is opened.
    if (!args.empty() && args[0] != "serve") return operate(*storage, args);

    // SIGINT and SIGTERM stop the service from a thread of its own.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Blocked before the server and the stopper thread exist: new threads inherit the mask, so the
    // signals stay pending for sigwait and do not end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then gives an error and does not end the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    CloudServer server(settings, std::move(storage), log);
    if (!server.bind()) {
        log.warn("listen", {{"message", "cannot listen on " + settings.host + ":" + std::to_string(settings.port)}});
        return 1;
    }
    // After sigwait this is ordinary thread code, so it may take locks and write the log, which a
    // signal handler may not.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        log.info("stopping", {{"signal", sig}});
        server.stop();
    });
    // Not joined, because run() can also return without a signal, and a join would then wait for
    // one.
    stopper.detach();
    // The port first, on its own line, for whoever started the service on port 0.
    std::printf("%d\n", server.port());
    // Output to a pipe is buffered, so without the flush the reader would not get the port while
    // run() is working.
    std::fflush(stdout);
    return server.run() ? 0 : 1;
}
