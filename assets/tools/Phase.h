#pragma once
// One entry of a phase loop: the state published while it runs, how long it lasts and how fast its
// time runs, how many times its time must run out, and its callbacks and conditions. Fields start
// empty; an empty condition counts as true.
#include "kernel/promises/Callback.h"

namespace vantor::core::shareddata {

template <typename T>
class Phase {
public:
    T state{};
    float speed = 0.0f;
    int iterations = 0;
    Action onComplete;
    Action onStart;
    Callback<bool()> completeCondition;
    Callback<bool()> startCondition;
    Callback<float()> time;
};

}  // namespace vantor::core::shareddata
