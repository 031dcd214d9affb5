#pragma once
// A PostgreSQL database of its own for one test. Under ctest the server is the one the test run
// started (scripts/pg_cluster.sh; PUSTOSH_TEST_PG_INFO names the file with its connection
// string); run by hand, the test binary starts a private server once and stops it at exit. No
// server is a failure with the reason, never a skip.
#include <libpq-fe.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>

namespace pustosh::test {

namespace pg_detail {

inline std::string ownServerInfo() {
    static std::once_flag once;
    static std::string info, problem;
    std::call_once(once, [] {
        static const std::string dir = "/tmp/pustosh-pg-" + std::to_string(::getpid());
        const std::string script = std::string(PUSTOSH_SOURCE_DIR) + "/scripts/pg_cluster.sh";
        if (std::system((script + " start " + dir + " >/dev/null").c_str()) != 0) {
            problem = "cannot start a PostgreSQL server with " + script + " (is PostgreSQL installed?)";
            return;
        }
        std::atexit([] { [[maybe_unused]] int rc = std::system((std::string(PUSTOSH_SOURCE_DIR) + "/scripts/pg_cluster.sh stop " + dir).c_str()); });
        std::ifstream in(dir + "/conninfo");
        std::getline(in, info);
    });
    if (info.empty()) throw std::runtime_error(problem);
    return info;
}

inline std::string serverInfo() {
    if (const char* file = std::getenv("PUSTOSH_TEST_PG_INFO"); file && *file) {
        std::ifstream in(file);
        std::string info;
        if (!std::getline(in, info) || info.empty())
            throw std::runtime_error(std::string("the test run's PostgreSQL server is not running: no ") + file +
                                     " (the pg_server_start test failed?)");
        return info;
    }
    return ownServerInfo();
}

inline void admin(const std::string& info, const std::string& sql) {
    PGconn* c = PQconnectdb(info.c_str());
    std::string error;
    if (PQstatus(c) != CONNECTION_OK) {
        error = std::string("cannot reach the test PostgreSQL server: ") + PQerrorMessage(c);
    } else {
        PGresult* r = PQexec(c, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = sql + ": " + PQerrorMessage(c);
        PQclear(r);
    }
    PQfinish(c);
    if (!error.empty()) throw std::runtime_error(error);
}

}  // namespace pg_detail

struct PgTestDatabase {
    std::string server, name, url;
    PgTestDatabase() : server(pg_detail::serverInfo()) {
        static int count = 0;
        // Digits only: the name is safe to put into the statement.
        name = "pustosh_t" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        pg_detail::admin(server, "CREATE DATABASE " + name);
        url = server.substr(0, server.rfind("dbname=")) + "dbname=" + name;
    }
    ~PgTestDatabase() {
        try {
            pg_detail::admin(server, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
        } catch (...) {
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;
};

}  // namespace pustosh::test
