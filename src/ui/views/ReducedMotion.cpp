/*
 * Feeds Motion from the stored preference or the desktop's wish.
 */
#include "ui/views/ReducedMotion.h"

#include "engine/animation/Motion.h"
#include "engine/store/PreferenceStore.h"

namespace tabby {

void ReducedMotion::Apply() {
    PreferenceStore& prefs = PreferenceStore::Default();
    // Tests presence, not value: a stored 0 keeps full motion even when the desktop asks for less.
    if (prefs.HasKey(KEY)) {
        Motion::SetReduced(prefs.GetInt(KEY) != 0);
        return;
    }
    Motion::SetReduced(_desktop.value_or(false));
}

void ReducedMotion::Choose(bool reduced) {
    PreferenceStore::Default().SetInt(KEY, reduced ? 1 : 0);
    Motion::SetReduced(reduced);
}

}  // namespace tabby
