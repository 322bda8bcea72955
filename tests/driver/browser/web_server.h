// A real web server (lighttpd) for the web tests: started on a free port of
// the loopback interface with a configuration the test writes, stopped by its
// pid when the test ends.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "common/capture.h"

extern char** environ;

namespace eraz_test {

// A limit only for a hung process (the server, the CGI program, the
// browser): far above the time of any run of the web tests on a machine whose
// every core is busy (a browser test took at most about 3 minutes with a busy
// loop on each of 8 cores and four tests at once), so that it never decides a
// test that would pass, and a test that reaches it fails saying so.
inline constexpr int kHungAfter = 1800;  // seconds

// A port of the loopback interface that nothing listens on just now.
inline int free_port() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t n = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

inline bool accepts(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(static_cast<uint16_t>(port));
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// lighttpd started in the folder `dir` (its var.CWD) on the configuration file
// `conf`, which `write` writes for the port it is given; its output goes to
// dir/server.log. port() is 0 when it did not start.
class Lighttpd {
 public:
  Lighttpd(const std::filesystem::path& dir, const std::filesystem::path& conf, std::function<void(int)> write)
      : dir_(dir) {
    // lighttpd finds itself in /usr/sbin, which a user's PATH may lack.
    const char* path = std::getenv("PATH");
    ::setenv("PATH", (std::string(path ? path : "/usr/bin:/bin") + ":/usr/sbin:/sbin").c_str(), 1);
    // The port may be taken between its choice and the server's bind by a
    // test running in parallel: then another port is tried.
    using namespace std::chrono_literals;
    for (int attempt = 0; attempt < 3 && port_ == 0; ++attempt) {
      const int port = free_port();
      if (port == 0) continue;
      write(port);
      if (!spawn(conf)) return;
      // The server listens, or ends when the port was taken meanwhile; only
      // a hung start reaches the limit.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kHungAfter);
      while (std::chrono::steady_clock::now() < until) {
        if (accepts(port)) {
          port_ = port;
          break;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
          pid_ = -1;
          break;
        }
        std::this_thread::sleep_for(50ms);
      }
      if (port_ == 0) stop();
    }
  }
  ~Lighttpd() { stop(); }
  Lighttpd(const Lighttpd&) = delete;
  Lighttpd& operator=(const Lighttpd&) = delete;

  int port() const { return port_; }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The server's own output, and its error log when the configuration names
  // one in its folder.
  std::string log() const {
    std::string text;
    for (const char* name : {"server.log", "error.log"})
      for (const std::string& l : read_lines((dir_ / name).string())) text += l + "\n";
    return text;
  }

 private:
  bool spawn(const std::filesystem::path& conf) {
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addchdir_np(&io, dir_.c_str());
    posix_spawn_file_actions_addopen(&io, 0, "/dev/null", O_RDONLY, 0);
    const std::string log = (dir_ / "server.log").string();
    posix_spawn_file_actions_addopen(&io, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&io, 1, 2);
    std::string a0 = "lighttpd", a1 = "-D", a2 = "-f", a3 = conf.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "lighttpd", &io, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&io);
    if (rc != 0) return false;
    pid_ = pid;
    return true;
  }
  void stop() {
    using namespace std::chrono_literals;
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > until) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(20ms);
    }
    pid_ = -1;
  }

  std::filesystem::path dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace eraz_test
