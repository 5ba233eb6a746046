#include "ui/NewLevel.h"

#include "engine/Text.h"
#include "localization/LocalizedUtil.h"

namespace tabby {

void NewLevel::SetLevel(int level) {
    text1->SetContent(Format("{0}{1}!", LocalizedUtil::ToLocalized("pass"), level));
    text2->SetContent(Format("x {0}{1}", level, LocalizedUtil::ToLocalized("score")));
}

}  // namespace tabby
