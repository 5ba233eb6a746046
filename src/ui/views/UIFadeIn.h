#pragma once

#include "ui/views/UIBehaviour.h"

namespace tabby {

// A view that fades in from black: when shown (unless only on resume) and when
// a page that covered it closes.
class UIFadeIn : public UIBehaviour {
public:
    static constexpr float FADE_SECONDS = 0.5f;

    bool onlyOnResume = false;

    void OnUIShow(const UIArgs& args) override;
    void OnUIResume(bool fromCover) override;
};

}  // namespace tabby
