/*
 * Scales the screen to the design size along one axis and sizes the game area, edge bars and safe
 * area from that. Update retries until Check accepts the scene and the device reports a safe area;
 * the first fit then subscribes to screen resizes. Each Resize passes its pixel-to-canvas scale on
 * to the safe area step, which needs the game area already sized.
 */
#include "ui/views/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Screen.h"
#include "engine/text/Format.h"

namespace tabby {

namespace {

// Height over width, so a larger value is a taller shape: 3 x 4 gives 1.33, 1125 x 2436 gives
// 2.17.
float Shape(Vec2 size) {
    return size.y / size.x;
}

std::string Describe(Rect r) {
    return Format("(x:{0}, y:{1}, width:{2}, height:{3})", r.x, r.y, r.width, r.height);
}

// Rects that only touch count as apart. {0, 0, 10, 10} and {8, 4, 10, 10} meet in {8, 4, 2, 6}.
Rect Intersect(Rect a, Rect b) {
    float left = std::max(a.x, b.x);
    float bottom = std::max(a.y, b.y);
    float right = std::min(a.x + a.width, b.x + b.width);
    float top = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || top <= bottom) {
        return {};
    }
    return {left, bottom, right - left, top - bottom};
}

void ShowEdge(Node* edge, Vec2 size) {
    edge->SetSize(size);
    edge->SetActive(true);
}

}  // namespace

void ScreenFit::OnEnable() {
    TryFirstFit();
}

void ScreenFit::Update() {
    if (!fited) {
        TryFirstFit();
    }
}

void ScreenFit::OnDisable() {
    Screen::Resized().Remove(_resized);
    _resized = 0;
}

void ScreenFit::TryFirstFit() {
    if (fited || !Check()) {
        return;
    }
    Resize();
    fited = true;
    Weak<ScreenFit> self(this);
    _resized = Screen::Resized().Add([self] {
        if (ScreenFit* fit = self.Get()) {
            fit->Resize();
        }
    });
}

bool ScreenFit::Check() const {
    if (canvas == nullptr || GameArea == nullptr || LeftEdge == nullptr || RightEdge == nullptr ||
        TopEdge == nullptr || BottomEdge == nullptr) {
        return false;
    }
    if (Shape(Wide) > Shape(Tall)) {
        Log::Error("ScreenFit: Tall rate < Wide rate!");
        return false;
    }
    // A NaN width means the safe area is not known yet, so the fit waits.
    return !std::isnan(Screen::SafeArea().width);
}

void ScreenFit::Resize() {
    Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (screen == lastSize) {
        return;
    }
    lastSize = screen;
    Log::Info(Format("ScreenFit: {0} x {1}", Screen::Width(), Screen::Height()));
    const Vec2 design = Screen::DESIGN_SIZE;
    // Both pairs go off first, as the previous size may have needed bars that this one does not.
    for (Node* edge : {LeftEdge, RightEdge, TopEdge, BottomEdge}) {
        edge->SetActive(false);
    }
    float scale = 0;
    Vec2 area;
    if (Shape(screen) <= Shape(design)) {
        scale = design.y / screen.y;
        Vec2 scaled{screen.x * scale, design.y};
        area = scaled;
        // A square screen has shape 1, below 1.33: scaled it is design.y wide, the area takes 0.75
        // of that, and each side bar gets 0.125.
        if (Shape(Wide) > Shape(screen)) {
            area = {design.y / Shape(Wide), design.y};
            float bar = (scaled.x - area.x) / 2;
            ShowEdge(LeftEdge, {bar, LeftEdge->Size().y});
            ShowEdge(RightEdge, {bar, RightEdge->Size().y});
        }
    } else {
        scale = design.x / screen.x;
        Vec2 scaled{design.x, screen.y * scale};
        area = scaled;
        if (Shape(screen) >= Shape(Tall)) {
            area = {design.x, design.x * Shape(Tall)};
            float bar = (scaled.y - area.y) / 2;
            ShowEdge(TopEdge, {TopEdge->Size().x, bar});
            ShowEdge(BottomEdge, {BottomEdge->Size().x, bar});
        }
    }
    GameArea->SetSize(area);
    FitSafeArea(scale);
}

void ScreenFit::FitSafeArea(float scale) const {
    if (SafeArea == nullptr) {
        return;
    }
    Vec2 area = GameArea->Size();
    Rect r = GetSafeAreaRect(scale, {-area.x / 2, -area.y / 2, area.x, area.y});
    const Vec2 design = Screen::DESIGN_SIZE;
    SafeArea->SetAnchoredPosition(r.Center());
    if (r.width < design.x || r.height < design.y) {
        // The content keeps at least the design size and is shrunk to fit: with r half as wide as
        // the design and equally high, s is 0.5 and the node is set to 1 x 2 design sizes. An
        // empty r gives s = 0, where the division must be skipped.
        float s = std::min(r.width / design.x, r.height / design.y);
        SafeArea->SetLocalScale({s, s});
        SafeArea->SetSize(s > 0 ? r.Size() / s : Vec2{});
    } else {
        SafeArea->SetLocalScale({1, 1});
        SafeArea->SetSize(r.Size());
    }
}

Rect ScreenFit::GetSafeAreaRect(float scale, Rect gameRect) const {
    Rect safe = Screen::SafeArea();
    Log::Info(Format("SafeArea: {0}", Describe(safe)));
    if (!BottomMargin && safe.y > 0) {
        safe.height += safe.y;
        safe.y = 0;
    }
    Vec2 screenCentre{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    // Moves the origin from the screen's corner to its centre. On a 1000 x 2000 screen at scale
    // 0.5, a safe area {0, 100, 1000, 1800} becomes {-250, -450, 500, 900}; without the bottom
    // margin it is {-250, -500, 500, 950}, with the same top.
    Vec2 centre = (safe.Center() - screenCentre) * scale;
    Vec2 size = safe.Size() * scale;
    return Intersect({centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}, gameRect);
}

}  // namespace tabby
