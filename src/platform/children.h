// The children of spawn_async between the shared spawning code and the
// host's own files, which use what the host's kernel offers beyond POSIX.
#pragma once
#include <optional>

#include "platform/process.h"

namespace platform {
// The host's: in the child, between vfork and exec: it dies with the manager, so that
// a manager killed outright leaves no engine running. Only system calls.
// False with errno set when the host refuses.
bool die_with_parent();
// The host's: a child of spawn_async is watched from its start until it is reaped.
void watch_child(int pid);
void forget_child(int pid);
// The shared code's: reaps the child pid once it has ended (with block, waits until it
// ends): first what is left of its process group is killed, while the
// unreaped child still holds the group's number. Nothing when it has not
// ended and block is false.
std::optional<ProcStatus> reap_run(int pid, bool block);
}  // namespace platform
