// lingvale-service: serves the remote-service API under /api for the desktop application.
#include <pthread.h>
#include <signal.h>

#include <cstdio>
#include <thread>

#include "http_server.h"
#include "options.h"

int main(int argc, char** argv) {
  using namespace lgv::service;
  auto parsed = parse_options(argc, argv);
  if (!parsed) {
    std::fprintf(stderr, "lingvale-service: %s\n", parsed.error().c_str());
    return 2;
  }
  if (parsed->outcome == ParseOutcome::help) {
    std::fputs(usage_text().c_str(), stdout);
    return 0;
  }
  const Config& config = parsed->config;
  if (config.verify_email) {
    auto done = mark_verified(config, *config.verify_email);
    if (!done) {
      std::fprintf(stderr, "lingvale-service: %s\n", done.error().c_str());
      return 1;
    }
    std::fprintf(stderr, "lingvale-service: %s is now verified\n", config.verify_email->c_str());
    return 0;
  }
  // SIGINT and SIGTERM are taken by one thread that stops the server, so the handlers of the
  // server's own threads never run inside a signal handler. Blocked before the server starts any
  // thread, so that every thread inherits the mask.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  auto service = Service::create(config);
  if (!service) {
    std::fprintf(stderr, "lingvale-service: %s\n", service.error().c_str());
    return 1;
  }
  auto port = (*service)->bind();
  if (!port) {
    std::fprintf(stderr, "lingvale-service: %s\n", port.error().c_str());
    return 1;
  }
  Service* running = service->get();
  std::thread([stop_signals, running] {
    int sig = 0;
    sigwait(&stop_signals, &sig);
    running->stop();
  }).detach();
  std::fprintf(stderr, "lingvale-service: listening on %s (data folder %s)\n", (*service)->base_url().c_str(),
               config.data_dir.c_str());
  if (!(*service)->run()) {
    std::fprintf(stderr, "lingvale-service: the server stopped with an error\n");
    return 1;
  }
  std::fprintf(stderr, "lingvale-service: stopped\n");
  return 0;
}
