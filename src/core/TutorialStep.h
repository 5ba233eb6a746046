#pragma once

namespace tabby {

// How far the tutorial round has come.
enum class TutorialStep : int { Step1 = 0, Step2 = 1 };

}  // namespace tabby
