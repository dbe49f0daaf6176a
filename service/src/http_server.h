#pragma once
// The HTTP face of the service: routes under /api, CORS, bearer-token checks, JSON errors.
#include <expected>
#include <memory>
#include <string>

#include "options.h"

namespace lgv::service {

class Service {
 public:
  // Opens the data folder and reads the reference data; the error is a line for stderr.
  static std::expected<std::unique_ptr<Service>, std::string> create(const Config& config);
  ~Service();

  // Binds the listening socket; answers the bound port (useful with port 0).
  std::expected<int, std::string> bind();
  // Serves until stop() is called; false when the server could not run.
  bool run();
  void stop();
  std::string base_url() const;

  struct Impl;

 private:
  explicit Service(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Marks an account verified in the data folder of `config`; the error is a line for stderr.
std::expected<void, std::string> mark_verified(const Config& config, const std::string& email);

}  // namespace lgv::service
