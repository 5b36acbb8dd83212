#pragma once
// Marks a view spawned as a child of a level and initialised with it. It is implemented beside
// IView (views reach it by a cast from their IView).
namespace qorvane::hypercasual::views {

class ILevelContext;

class ILevelChild {
public:
    virtual ~ILevelChild() = default;
    virtual void Init(ILevelContext& context) = 0;
};

}  // namespace qorvane::hypercasual::views
