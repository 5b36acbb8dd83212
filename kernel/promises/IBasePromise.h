#pragma once
#include "kernel/promises/PromiseState.h"

namespace vantor::core {

// What every promise, with or without a value, answers.
class IBasePromise {
public:
    virtual ~IBasePromise() = default;
    virtual int Id() const = 0;
    virtual PromiseState CurrentState() const = 0;
};

}  // namespace vantor::core
