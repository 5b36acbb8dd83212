#pragma once
// Gives the lowest world y a camera scroll may show.
namespace vantor::core {

class ICameraLimitHandler {
public:
    virtual ~ICameraLimitHandler() = default;
    virtual float GetBottomPoint() = 0;
};

}  // namespace vantor::core
