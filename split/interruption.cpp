#include "interruption.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <system_error>
#include <thread>

#include "io/temporary_files.h"

namespace pelorine {
namespace {

sigset_t InterruptingSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGHUP);
  return signals;
}

[[noreturn]] void AwaitInterruption(sigset_t signals) {
  int signal_number = 0;
  sigwait(&signals, &signal_number);
  AbandonTemporaryFiles();
  signal(signal_number, SIG_DFL);
  sigset_t just_this;
  sigemptyset(&just_this);
  sigaddset(&just_this, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
  raise(signal_number);
  // Not reached unless the signal is ignored by default, which none is.
  _exit(128 + signal_number);
}

}  // namespace

void RemoveTemporaryFilesWhenInterrupted() {
  const sigset_t signals = InterruptingSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  try {
    std::thread(AwaitInterruption, signals).detach();
  } catch (const std::system_error&) {
    // Without the waiting thread the signals end the run as they always
    // did, temporary files and all, rather than not at all.
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
  }
}

}  // namespace pelorine
