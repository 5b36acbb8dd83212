#pragma once
#include "ui/windows/IWindowWithArgs.h"
#include "ui/windows/IWindowWithResult.h"

namespace vantor::core {

// Both: typed arguments in, a typed result out.
template <typename A, typename R>
class IWindowWithArgsAndResult : public virtual IWindowWithResult<R>, public virtual IWindowWithArgs<A> {
public:
    using IWindowWithArgs<A>::Show;
    using IWindowWithArgs<A>::SetArgs;
};

}  // namespace vantor::core
