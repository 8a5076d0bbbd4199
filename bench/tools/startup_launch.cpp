// startup_launch PROGRAM INPUT: runs PROGRAM with standard input from INPUT and its output to
// /dev/null, and prints the child's CPU seconds (user + system), its peak resident kilobytes and
// its exit status, as /usr/bin/time takes them: from wait4 in a small process that forks and
// execs at once. Linked statically, so that the little it carries into the child at exec stays
// below any program's own peak (a large parent's peak would be reported as the child's).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const pid_t pid = fork();
  if (pid < 0) return 1;
  if (pid == 0) {
    const int in = open(argv[2], O_RDONLY);
    const int out = open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    char* args[] = {argv[1], nullptr};
    execv(argv[1], args);
    _exit(127);
  }
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return 1;
  const double cpu = static_cast<double>(use.ru_utime.tv_sec + use.ru_stime.tv_sec) +
                     1e-6 * static_cast<double>(use.ru_utime.tv_usec + use.ru_stime.tv_usec);
  std::printf("%.6f %ld %d\n", cpu, use.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
