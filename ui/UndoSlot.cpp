/*
 * Holds one snapshot of the configuration, filled when a TChange ends and exchanged with the live
 * state by TakeBack.
 */
#include "ui/UndoSlot.h"

#include <utility>

TUndoSlot::TChange::TChange(TUndoSlot& slot, const TConfiguration& configuration)
    : slot_(slot), configuration_(configuration), before_(configuration) {}

TUndoSlot::TChange::~TChange() {
    if (!keep_ && before_.Matches(configuration_)) {
        return;
    }
    // Read before the emplace below makes it true.
    const bool wasAvailable = slot_.Available();
    slot_.kept_.emplace(std::move(before_));
    if (!wasAvailable) {
        emit slot_.BecameAvailable();
    }
}

void TUndoSlot::TakeBack(TConfiguration& configuration) {
    if (!kept_) {
        return;
    }
    // Taken before RestoreInto overwrites the configuration, or the replaced state would be lost.
    TConfigurationSnapshot replaced(configuration);
    kept_->RestoreInto(configuration);
    kept_.emplace(std::move(replaced));
}
