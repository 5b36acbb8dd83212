/*
 * Reports a round-trip disagreement, first to the handler if one is set, then on stderr before
 * aborting.
 */
#include "fuzz/targets/FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace tessary::fuzz {

namespace {

// Null until set, which leaves just the message and the abort.
MismatchHandler handler = nullptr;

}  // namespace

void SetMismatchHandler(MismatchHandler next) { handler = next; }

void Mismatch(std::string_view target, const std::string& what) {
    std::string message = std::string(target) + ": what was written back reads differently: " + what;
    if (handler) handler(message);
    std::fprintf(stderr, "%s\n", message.c_str());
    std::abort();
}

}  // namespace tessary::fuzz
