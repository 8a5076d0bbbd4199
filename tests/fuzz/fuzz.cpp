// orvik_fuzz: the core under hostile input. Each case runs from the core's start-up state in a
// fresh directory, on the headless host, in child processes that run batches of cases; a case
// fails when its process does not end normally (a sanitizer report, a crash, a fatal stop of the
// core) or when it takes more than 10 s. A failing case is run again alone to keep its report.
//
//   orvik_fuzz --source DIR [--cases N] [--seed S] [--first K] [--jobs J] [--out DIR]
//       makes and runs cases K .. K+N-1 of the run with seed S (defaults 0 and 1000 cases);
//   orvik_fuzz --replay DIR
//       runs every DIR/NAME.in (with DIR/NAME.files/ beside it) as one case;
//   orvik_fuzz --source DIR --print K [--seed S]
//       shows the lines of case K without running it.
// Each failing case is written to the output directory as NAME.in (and NAME.files/) with the
// child's error output as NAME.log; the exit status is 1 when any case failed.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <deque>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/host/headless.h"
#include "core/shell/bridge.h"
#include "core/shell/entry.h"
#include "core/shell/testhooks.h"
#include "core/shell/units.h"
#include "core/testreset.h"
#include "tests/fuzz/cases.h"

namespace fs = std::filesystem;

namespace {

constexpr auto kCaseLimit = std::chrono::seconds(10);

void writeBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Job {
  std::string name;
  fuzz::Case c;
  bool keep = false;  // the directory stays after the case
};

// One case in a worker: the core as orvik-core runs it, from its start-up state, in the case's
// own directory; output is kept only until the next line is read. A fatal stop (or any other
// exception) ends the worker with status 3.
void runCore(const Job& job, const fs::path& work) {
  const fs::path dir = work / job.name;
  fs::create_directories(dir);
  for (const auto& [file, bytes] : job.c.files) writeBytes(dir / file, bytes);
  for (const std::string& name : job.c.fifos) mkfifo((dir / name).c_str(), 0600);
  for (const std::string& name : job.c.folders) fs::create_directories(dir / name);
  if (chdir(dir.c_str()) != 0) _exit(5);
  // A limit as on a full disk: writes beyond it fail (SIGXFSZ ignored); lifted after the case.
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  if (job.c.fileLimit != 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit low = kept;
    low.rlim_cur = std::min<rlim_t>(job.c.fileLimit, kept.rlim_max);
    setrlimit(RLIMIT_FSIZE, &low);
  }
  core::resetCoreForTest();
  host::installHeadless(false);
  host::Headless& h = host::headless();
  h.throwOnFatal = true;
  h.keepDrawing = false;
  h.script.assign(job.c.lines.begin(), job.c.lines.end());
  core::GuiCallbacks& cb = core::guiCallbacks();
  auto readLine = cb.readALine;
  cb.readALine = [readLine](int* codes, int& length) {
    host::headless().clearOutput();
    readLine(codes, length);
  };
  try {
    core::GUISETUP(1);
    core::INITGRIDSCRATCH();
    core::GUISETUP(2);
    while (!h.stopRequested) core::GUISETUP(0);
  } catch (const host::EndOfInput&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", dynamic_cast<const host::FatalStop*>(&e) ? "fatal stop" : "exception", e.what());
    std::fflush(stderr);
    _exit(3);
  }
  core::resetUnitsForTest();  // closes the case's files
  setrlimit(RLIMIT_FSIZE, &kept);
  if (chdir(work.c_str()) != 0) _exit(5);
  std::error_code ec;
  if (!job.keep) fs::remove_all(dir, ec);
}

// A worker: a child process that runs a batch of cases one after the other (starting a process
// per case would cost more than most cases) and reports the number of each case it begins on a
// pipe, so that the parent knows which case a crash or a hang belongs to.
struct Worker {
  pid_t pid = 0;
  int pipe = -1;
  std::vector<Job> jobs;
  int current = -1;  // case being run; -1 before the first and after the last
  std::chrono::steady_clock::time_point since;
  fs::path log;
};

Worker startWorker(std::vector<Job> jobs, const fs::path& work, int id) {
  Worker w;
  w.jobs = std::move(jobs);
  w.log = work / ("worker-" + std::to_string(id) + ".log");
  int fds[2];
  if (::pipe(fds) != 0) std::exit(2);
  std::fflush(stdout);
  w.pid = fork();
  if (w.pid == 0) {
    close(fds[0]);
    if (!std::freopen(w.log.c_str(), "w", stderr)) _exit(5);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(5);
    for (std::size_t k = 0; k < w.jobs.size(); ++k) {
      const int index = static_cast<int>(k);
      if (write(fds[1], &index, sizeof index) != sizeof index) _exit(5);
      runCore(w.jobs[k], work);
    }
    const int done = -1;  // the cases are over; the sanitizers' checks at exit may take a while
    if (write(fds[1], &done, sizeof done) != sizeof done) _exit(5);
    std::exit(0);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  w.pipe = fds[0];
  w.since = std::chrono::steady_clock::now();
  return w;
}

// Reads the case numbers the worker sent since the last look.
void follow(Worker& w) {
  int index = 0;
  while (read(w.pipe, &index, sizeof index) == sizeof index) {
    w.current = index;
    w.since = std::chrono::steady_clock::now();
  }
}

// Why the worker failed, or "" when it ended normally.
std::string verdict(int status, bool timedOut) {
  if (timedOut) return "more than 10 s";
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "exit status " + std::to_string(WEXITSTATUS(status));
  return {};
}

// Waits for the worker: "" when it ended normally, otherwise why; a case running longer than the
// limit is killed.
std::string finish(Worker& w, bool wait) {
  for (;;) {
    follow(w);
    int status = 0;
    const pid_t done = waitpid(w.pid, &status, WNOHANG);
    if (done == w.pid) {
      follow(w);
      close(w.pipe);
      return verdict(status, false);
    }
    if (w.current >= 0 && std::chrono::steady_clock::now() - w.since > kCaseLimit) {
      kill(w.pid, SIGKILL);
      waitpid(w.pid, &status, 0);
      close(w.pipe);
      return verdict(status, true);
    }
    if (!wait) return "running";
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

void keepFailure(const Job& job, const std::string& why, const std::string& log,
                 const fs::path& out) {
  fs::create_directories(out);
  std::string lines;
  for (const auto& l : job.c.lines) lines += l + "\n";
  writeBytes(out / (job.name + ".in"), lines);
  if (!job.c.files.empty()) {
    const fs::path files = out / (job.name + ".files");
    fs::create_directories(files);
    for (const auto& [file, bytes] : job.c.files) writeBytes(files / file, bytes);
  }
  writeBytes(out / (job.name + ".log"), job.c.origin + ": " + why + "\n" + log);
  std::cout << "FAILED " << job.name << " (" << job.c.origin << "): " << why << "\n"
            << log.substr(0, 3000) << std::flush;
}

// Runs the cases, at most jobs workers at a time; the number that failed. A failing case is run
// again alone, and kept with the error output of that run.
template <class Next>
int runAll(Next&& next, int jobs, const fs::path& work, const fs::path& out) {
  constexpr std::size_t kBatch = 200;
  std::deque<Job> queue;
  std::vector<Worker> workers;
  int failed = 0, ids = 0;
  bool more = true;
  for (;;) {
    while (static_cast<int>(workers.size()) < jobs) {
      while (more && queue.size() < kBatch) {
        Job j;
        more = next(j.name, j.c);
        if (more) queue.push_back(std::move(j));
      }
      if (queue.empty()) break;
      std::vector<Job> batch;
      while (!queue.empty() && batch.size() < kBatch) {
        batch.push_back(std::move(queue.front()));
        queue.pop_front();
      }
      workers.push_back(startWorker(std::move(batch), work, ids++));
    }
    if (workers.empty()) break;
    bool any = false;
    for (auto it = workers.begin(); it != workers.end();) {
      const std::string why = finish(*it, false);
      if (why == "running") {
        ++it;
        continue;
      }
      any = true;
      if (!why.empty() && it->current < 0) {  // at exit: a leak, say
        ++failed;
        keepFailure(it->jobs.back(), "at the end of the batch that it ends: " + why,
                    readBytes(it->log), out);
      } else if (!why.empty()) {
        ++failed;
        const std::size_t k = static_cast<std::size_t>(it->current);
        std::string log = readBytes(it->log);
        Worker alone = startWorker({it->jobs[k]}, work, ids++);
        const std::string again = finish(alone, true);
        log = again.empty() ? "(passes when run alone; the worker's output follows)\n" + log
                            : readBytes(alone.log);
        keepFailure(it->jobs[k], why, log, out);
        for (std::size_t r = it->jobs.size(); r > k + 1; --r)  // the rest of the batch, again
          queue.push_front(std::move(it->jobs[r - 1]));
      }
      it = workers.erase(it);
    }
    if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return failed;
}

// The files savingScript writes, made by one child in its own directory.
std::map<std::string, std::string> savedFiles(const fs::path& work) {
  std::map<std::string, std::string> saved;
  const fs::path dir = work / "saving";
  Job job{"saving", {}, true};
  job.c.lines = fuzz::savingScript();
  Worker w = startWorker({job}, work, -1);
  finish(w, true);
  for (const auto& [name, lines] : fuzz::savedFiles())
    if (fs::exists(dir / name)) saved[name] = readBytes(dir / name);
  return saved;
}

std::string argument(int& i, int argc, char** argv) {
  if (i + 1 >= argc) {
    std::cerr << "orvik_fuzz: " << argv[i] << " needs a value\n";
    std::exit(2);
  }
  return argv[++i];
}

}  // namespace

int main(int argc, char** argv) {
  fs::path source, replay, out;
  std::uint64_t cases = 1000, seed = 0, first = 0;
  int jobs = 1;
  bool print = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--source") source = argument(i, argc, argv);
    else if (a == "--replay") replay = argument(i, argc, argv);
    else if (a == "--out") out = argument(i, argc, argv);
    else if (a == "--cases") cases = std::stoull(argument(i, argc, argv));
    else if (a == "--seed") seed = std::stoull(argument(i, argc, argv));
    else if (a == "--first") first = std::stoull(argument(i, argc, argv));
    else if (a == "--print") print = true, first = std::stoull(argument(i, argc, argv));
    else if (a == "--jobs") jobs = std::max(1, std::stoi(argument(i, argc, argv)));
    else {
      std::cerr << "usage: orvik_fuzz --source DIR [--cases N] [--seed S] [--first K] [--jobs J]"
                   " [--out DIR] | --replay DIR\n";
      return 2;
    }
  }
  std::string pattern = (fs::temp_directory_path() / "orvik-fuzz.XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  if (out.empty()) out = work.string() + "-failures";

  int failed = 0;
  std::uint64_t total = 0;
  if (!replay.empty()) {
    std::vector<fs::path> inputs;
    for (const auto& e : fs::directory_iterator(replay))
      if (e.path().extension() == ".in") inputs.push_back(e.path());
    std::sort(inputs.begin(), inputs.end());
    std::size_t k = 0;
    failed = runAll(
        [&](std::string& name, fuzz::Case& c) {
          if (k == inputs.size()) return false;
          const fs::path in = inputs[k++];
          name = in.stem().string();
          c.origin = "corpus " + in.filename().string();
          std::ifstream text(in);
          for (std::string line; std::getline(text, line);) c.lines.push_back(line);
          fs::path files = in;
          files.replace_extension(".files");
          if (fs::is_directory(files))
            for (const auto& f : fs::directory_iterator(files))
              c.files[f.path().filename().string()] = readBytes(f.path());
          return true;
        },
        jobs, work, out);
    total = inputs.size();
  } else {
    if (source.empty()) {
      std::cerr << "orvik_fuzz: --source DIR (the checkout) is needed to make cases\n";
      return 2;
    }
    fuzz::Material m = fuzz::gatherSources(source);
    m.saved = savedFiles(work);
    if (print) {
      const fuzz::Case c = fuzz::makeCase(m, seed, first);
      std::cout << "# " << c.origin << "\n";
      for (const auto& l : c.lines) std::cout << l << "\n";
      for (const auto& [name, bytes] : c.files) std::cout << "# file " << name << ", " << bytes.size() << " bytes\n";
      for (const auto& name : c.fifos) std::cout << "# FIFO " << name << "\n";
      for (const auto& name : c.folders) std::cout << "# folder " << name << "\n";
      if (c.fileLimit != 0) std::cout << "# file size limit " << c.fileLimit << " bytes\n";
      fs::remove_all(work);
      return 0;
    }
    std::cout << "keyword tables " << m.tables.size() << ", transcripts " << m.transcripts.size()
              << ", saved files " << m.saved.size() << "\n";
    std::uint64_t n = first;
    failed = runAll(
        [&](std::string& name, fuzz::Case& c) {
          if (n == first + cases) return false;
          name = "case-" + std::to_string(seed) + "-" + std::to_string(n);
          c = fuzz::makeCase(m, seed, n++);
          return true;
        },
        jobs, work, out);
    total = cases;
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  std::cout << total << " cases, " << failed << " failed";
  if (failed) std::cout << "; kept in " << out.string();
  std::cout << "\n";
  return failed ? 1 : 0;
}
