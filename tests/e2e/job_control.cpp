// Small programs that do to the terminal what job-control shells do, for the end-to-end tests:
//
//   job_control shell PIDFILE PROGRAM [ARGS...]
//     Runs PROGRAM as a foreground job in its own process group, as an interactive shell does,
//     and writes its process id to PIDFILE. When the job stops, the terminal's foreground comes
//     back here, "job stopped" is written, and a typed line continues the job in the foreground
//     (the shell's fg). Ends with the job's own exit code, or 128 plus the signal that ended it.
//     The terminal's modes are never touched here, so what the tests see of them is the job's doing.
//
//   job_control take-terminal
//     Makes itself a process group of its own and the terminal's foreground, as a job-control
//     shell does at start, writes "taker PID" and waits to be killed; killed, it never gives
//     the foreground back.
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Makes the process group the terminal's foreground from wherever the caller stands.
void GiveTerminalTo(pid_t group) {
  sigset_t ttou, before;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigprocmask(SIG_BLOCK, &ttou, &before);
  tcsetpgrp(STDIN_FILENO, group);
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

void Say(const std::string& text) { [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, text.data(), text.size()); }

int Shell(const char* pidFile, char** program) {
  for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) signal(sig, SIG_IGN);
  pid_t job = fork();
  if (job < 0) return 125;
  if (job == 0) {
    setpgid(0, 0);
    GiveTerminalTo(getpid());
    for (int sig : {SIGTSTP, SIGTTIN, SIGTTOU}) signal(sig, SIG_DFL);
    execv(program[0], program);
    _exit(127);
  }
  setpgid(job, job);
  if (std::FILE* f = std::fopen(pidFile, "w")) {
    std::fprintf(f, "%d\n", static_cast<int>(job));
    std::fclose(f);
  }
  for (;;) {
    int status = 0;
    if (waitpid(job, &status, WUNTRACED) < 0) return 125;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    if (WIFSTOPPED(status)) {
      GiveTerminalTo(getpgrp());
      Say("job stopped\n");
      char line[64];
      if (read(STDIN_FILENO, line, sizeof line) <= 0) return 126;
      GiveTerminalTo(job);
      kill(-job, SIGCONT);
    }
  }
}

int TakeTerminal() {
  setpgid(0, 0);
  GiveTerminalTo(getpid());
  Say("taker " + std::to_string(getpid()) + "\n");
  for (;;) pause();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && !std::strcmp(argv[1], "shell")) return Shell(argv[2], argv + 3);
  if (argc == 2 && !std::strcmp(argv[1], "take-terminal")) return TakeTerminal();
  std::fputs("usage: job_control shell PIDFILE PROGRAM [ARGS...] | take-terminal\n", stderr);
  return 2;
}
