// Collects the engine's reports while it lives (severity and message), then puts the previous
// handler back. Fatal and Assert reports still throw, as the logger promises.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sre/Log.h"

class LogCapture {
 public:
  LogCapture() : previous_(sre::Log::logHandler) {
    sre::Log::logHandler = [this](const char*, const char*, int, sre::LogType type,
                                  std::string message) {
      entries.emplace_back(type, message);
      if (type == sre::LogType::Fatal) throw std::runtime_error(message);
      if (type == sre::LogType::Assert) throw std::runtime_error("assertion failed");
    };
  }
  ~LogCapture() { sre::Log::logHandler = previous_; }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Messages of one severity, in report order.
  std::vector<std::string> messages(sre::LogType type) const {
    std::vector<std::string> out;
    for (const auto& [t, m] : entries) {
      if (t == type) out.push_back(m);
    }
    return out;
  }

  std::vector<std::pair<sre::LogType, std::string>> entries;

 private:
  sre::Log::Handler previous_;
};
