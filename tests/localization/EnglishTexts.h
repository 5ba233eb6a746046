#pragma once

#include "localization/LString.h"
#include "localization/LanguageEnum.h"
#include "localization/Localization.h"
#include "localization/LocalizedDict.h"

namespace tabby {

// The shipped English texts, as an English player's start loads them; tests that
// check what a screen says compare with them.
inline void LoadEnglishTexts() {
    Localization::Init(LanguageEnum::en);
    LString::LoadTables();
}

inline void UnloadTexts() {
    LocalizedDict::Ins().UnLoad();
}

}  // namespace tabby
