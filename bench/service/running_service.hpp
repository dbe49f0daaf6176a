// lingvale-service for a benchmark: on a free loopback port, its data in a fresh temporary folder,
// serving from its own thread until the object goes (then stopped, joined and the folder removed).
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "http_server.h"
#include "options.h"

namespace lgv::bench {

class RunningService {
 public:
  /** `adjust` sets what one benchmark needs on top of the defaults; nullptr (reason on stderr) when it could
   * not start. */
  static std::unique_ptr<RunningService> start(const std::string& folder_prefix,
                                               const std::function<void(service::Config&)>& adjust) {
    namespace fs = std::filesystem;
    auto dir = fs::temp_directory_path() / (folder_prefix + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    service::Config config;
    config.port = 0;
    config.data_dir = dir;
    config.reference_dir = LGV_SERVICE_DATA_DIR;
    config.quiet = true;
    adjust(config);
    auto created = service::Service::create(config);
    if (!created) {
      std::fprintf(stderr, "%s\n", created.error().c_str());
      fs::remove_all(dir);
      return nullptr;
    }
    auto port = (*created)->bind();
    if (!port) {
      std::fprintf(stderr, "%s\n", port.error().c_str());
      created->reset();
      fs::remove_all(dir);
      return nullptr;
    }
    return std::unique_ptr<RunningService>(new RunningService(std::move(*created), *port, dir));
  }

  RunningService(const RunningService&) = delete;
  RunningService& operator=(const RunningService&) = delete;
  ~RunningService() {
    service_->stop();
    server_.join();
    service_.reset();
    std::filesystem::remove_all(dir_);
  }

  int port() const { return port_; }

 private:
  RunningService(std::unique_ptr<service::Service> service, int port, std::filesystem::path dir)
      : service_(std::move(service)),
        port_(port),
        dir_(std::move(dir)),
        server_([this] { service_->run(); }) {}

  std::unique_ptr<service::Service> service_;
  int port_;
  std::filesystem::path dir_;
  std::thread server_;
};

}  // namespace lgv::bench
