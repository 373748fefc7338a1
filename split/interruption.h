#pragma once

namespace pelorine {

// From here on, SIGINT, SIGTERM and SIGHUP remove the temporary files being
// written and then end the process by that signal, as its default action
// would (a shell shows 128 + the signal's number). Call before starting any
// thread: the signals are blocked in every thread but one that waits for
// them, so no write is cut short in a state that cannot be cleaned up.
void RemoveTemporaryFilesWhenInterrupted();

}  // namespace pelorine
