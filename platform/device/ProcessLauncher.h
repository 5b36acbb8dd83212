#pragma once
// Starting a program without a shell: argv[0] is looked up on PATH and every argv entry reaches the
// program as one argument, whatever characters it holds.
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform::device {

class ProcessLauncher {
public:
    // Starts the program; the caller must reap `pid` (waitpid). False when it could not be started.
    static bool Spawn(const std::vector<std::string>& argv, pid_t& pid);
    // Starts the program and reaps it in the background when it ends.
    static bool SpawnDetached(const std::vector<std::string>& argv);
};

}  // namespace platform::device
