// The engine's single reporting channel. Every report carries the reporter's function, source
// file and line, a severity and a printf-style message; the handler prints it, and for Fatal and
// Assert first saves an input recording in progress and then throws std::runtime_error.
//
//   SRE_LOG_ERROR("Cannot load texture from file '%s'", path.c_str());
//   SRE_ASSERT(index < lights.size());
//
// Texts composed at run time always go through "%s", never as the format itself.
#pragma once

#include <functional>
#include <iostream>
#include <string>

namespace sre {

enum class LogType { Verbose = 0, Info = 1, Warning = 2, Error = 3, Fatal = 4, Assert = 5 };

class Log {
 public:
  using Handler = std::function<void(const char* function, const char* file, int line, LogType type,
                                     std::string message)>;

  static void info(const char* function, const char* file, int line, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  static void warning(const char* function, const char* file, int line, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  static void error(const char* function, const char* file, int line, const char* format, ...)
      __attribute__((format(printf, 4, 5)));
  // Saves a recording in progress and throws std::runtime_error carrying the message.
  [[noreturn]] static void fatal(const char* function, const char* file, int line,
                                 const char* format, ...) __attribute__((format(printf, 4, 5)));
  // Saves a recording in progress and throws std::runtime_error("assertion failed").
  [[noreturn]] static void assertFailed(const char* function, const char* file, int line);

  // The handler every report goes to; holds the default one for the whole run.
  static Handler logHandler;
};

}  // namespace sre

#define SRE_LOG_INFO(...) ::sre::Log::info(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_WARNING(...) ::sre::Log::warning(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_ERROR(...) ::sre::Log::error(__func__, __FILE__, __LINE__, __VA_ARGS__)
#define SRE_LOG_FATAL(...) ::sre::Log::fatal(__func__, __FILE__, __LINE__, __VA_ARGS__)

// The assertion of the engine and the GUI: "assertion `EXPR' failed" on standard error, then the
// logger completes the line with the location and throws.
#define SRE_ASSERT(expr)                                                  \
  do {                                                                    \
    if (!(expr)) {                                                        \
      std::cerr << "assertion `" #expr "' failed";                        \
      ::sre::Log::assertFailed(__func__, __FILE__, __LINE__);             \
    }                                                                     \
  } while (0)
