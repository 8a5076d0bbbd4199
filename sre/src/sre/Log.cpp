#include "sre/Log.h"

#include <cstdarg>
#include <cstdio>
#include <stdexcept>

#include "sre/SDLRenderer.h"

namespace sre {
namespace {

// One shared formatting buffer: the engine reports from one thread, and the text is copied out
// before the handler runs, so a handler that reports again does no harm.
char logBuffer[1024];

std::string location(const char* function, const char* file, int line) {
  return std::string(file) + ":" + std::to_string(line) + " in " + function + "()\n";
}

// A run that ends in an error can be replayed: write the recording before throwing.
void saveRecording() {
  if (SDLRenderer::instance != nullptr) SDLRenderer::instance->stopRecordingEvents(nullptr);
}

void defaultHandler(const char* function, const char* file, int line, LogType type,
                    std::string message) {
  switch (type) {
    case LogType::Verbose:
      std::cout << "SRE Verbose: " << location(function, file, line) << message << std::endl;
      break;
    case LogType::Info:
      std::cout << message << std::endl;
      break;
    case LogType::Warning:
      std::cout << "SRE Warning: " << location(function, file, line) << message << std::endl;
      break;
    case LogType::Error:
      std::cerr << "SRE Error: " << location(function, file, line);
      std::cout << message << std::endl;
      break;
    case LogType::Fatal:
      saveRecording();
      std::cerr << "SRE Error: " << location(function, file, line);
      throw std::runtime_error(message);
    case LogType::Assert:
      saveRecording();
      std::cerr << " in: " << location(function, file, line);
      throw std::runtime_error("assertion failed");
  }
}

std::string formatMessage(const char* format, va_list args) {
  vsnprintf(logBuffer, sizeof logBuffer, format, args);
  return std::string(logBuffer);
}

}  // namespace

Log::Handler Log::logHandler = defaultHandler;

void Log::info(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = formatMessage(format, args);
  va_end(args);
  logHandler(function, file, line, LogType::Info, std::move(message));
}

void Log::warning(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = formatMessage(format, args);
  va_end(args);
  logHandler(function, file, line, LogType::Warning, std::move(message));
}

void Log::error(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = formatMessage(format, args);
  va_end(args);
  logHandler(function, file, line, LogType::Error, std::move(message));
}

void Log::fatal(const char* function, const char* file, int line, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = formatMessage(format, args);
  va_end(args);
  logHandler(function, file, line, LogType::Fatal, message);
  // A replaced handler that returns still must not let a fatal report go on.
  throw std::runtime_error(message);
}

void Log::assertFailed(const char* function, const char* file, int line) {
  logHandler(function, file, line, LogType::Assert, std::string());
  throw std::runtime_error("assertion failed");
}

}  // namespace sre
