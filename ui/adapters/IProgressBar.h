#pragma once
// A progress bar as code drives it.
namespace vantor::core {

class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual void SetUp(float progressNormalized) = 0;
    virtual void SetUp(int current, int total) = 0;
};

}  // namespace vantor::core
