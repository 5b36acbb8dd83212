#pragma once
// The game's own controls in a run of `tessary`: the drag driver (arrow keys make drags through the
// pointer input, in the window and headless alike) and, with --autoplay or --levels, the autoplay.
// Both attach after the boot and detach at the close. This object must outlive the run.
#include <memory>

#include "app/lib/AppRunner.h"
#include "app/lib/Autoplay.h"
#include "app/lib/DragDriver.h"

namespace tessary::app {

class GameControls {
public:
    GameControls() = default;
    GameControls(const GameControls&) = delete;
    GameControls& operator=(const GameControls&) = delete;

    // `inner` with the controls attached after its afterBoot and detached before its afterClose.
    AppHooks Wrap(AppHooks inner);

    DragDriver& drags() { return drags_; }
    // Null unless the run has --autoplay or --levels.
    Autoplay* autoplay() const { return autoplay_.get(); }

private:
    DragDriver drags_;
    std::unique_ptr<Autoplay> autoplay_;
};

}  // namespace tessary::app
