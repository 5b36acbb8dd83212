#pragma once

namespace vantor::core {

// Base of the argument assets that designers make and pass to GlobalEvent::Invoke(arguments).
class EventArguments {
public:
    virtual ~EventArguments() = default;
};

}  // namespace vantor::core
