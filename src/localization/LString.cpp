/*
 * Loads the three text tables into the one LocalizedDict; LoadTables fixes their order, which
 * decides whose text a shared key gets.
 */
#include "localization/LString.h"

#include "localization/LocalizedDict.h"

namespace tabby {

void LString::Load_KeloText() {
    LocalizedDict::Ins().Load("KeloText");
}

void LString::Load_ScriptText() {
    LocalizedDict::Ins().Load("ScriptText");
}

void LString::Load_UIPrefabText() {
    LocalizedDict::Ins().Load("UIPrefabText");
}

void LString::LoadTables() {
    Load_KeloText();
    Load_ScriptText();
    Load_UIPrefabText();
}

}  // namespace tabby
