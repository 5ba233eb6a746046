/*
 * Declares the text keys as compile-time constants, and the calls that load the tables holding
 * their texts. The keys are written once, in TABBY_LSTRING_KEYS, and LString expands that list
 * twice: into a string_view constant for each key and into the array ALL, so the two cannot drift
 * apart. Naming a constant that is not in the list fails to compile, but the compiler cannot
 * notice a key that a table lacks. The constants hold keys, not texts: the Load functions bring in
 * the texts of the current language, so set the language and call LoadTables before looking a key
 * up.
 */
#pragma once

#include <array>
#include <string_view>

namespace tabby {

// Every key the code looks up; add one here and its English text to a table
// under assets/en/, and the table test names the languages that still lack it.
#define TABBY_LSTRING_KEYS(X)                   \
    X(KeloAdDialog_Content_BtnReward_Text)      \
    X(KLPass_Login_Title)                       \
    X(KLPass_Login_UserName_UserNameInit)       \
    X(KLPass_Login_Password_PasswordInit)       \
    X(KLPass_Login_LoginButton_Text)            \
    X(KLPass_Login_QuickLoginButton_Text)       \
    X(KLPass_Login_FindPasswordButton)          \
    X(KLPass_Login_RegisterButton_Text)         \
    X(KLPass_Register_Title)                    \
    X(KLPass_Register_UserName_UserNameInit)    \
    X(KLPass_Register_Password_PasswordInit)    \
    X(KLPass_Register_Check_PasswordInit)       \
    X(KLPass_Register_UserAgreement)            \
    X(KLPass_FindPassword_Tip)                  \
    X(QRCodeDialog_Pos_Tip)                     \
    X(KLPass_About_Title)                       \
    X(KLPass_About_FeedBackButton_Text)         \
    X(KLPass_About_TermsButton_Text)            \
    X(KLPass_About_PrivacyButton_Text)          \
    X(GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK)   \
    X(GAMECLIENT_KLPASSLOGIN_REQUESTCALLBACK_1) \
    X(UI_KLPASSUI_DOLOGIN)                      \
    X(UI_KLPASSUI_DOLOGIN_1)                    \
    X(UI_KLPASSUI_DOREGISTER)                   \
    X(UI_KLPASSUI_DOREGISTER_1)                 \
    X(UI_KLPASSUI_DOREGISTER_2)                 \
    X(UI_KLPASSUI_DOREGISTER_3)                 \
    X(UI_KLPASSUI_DOCHECK)                      \
    X(level)                                    \
    X(best)                                     \
    X(begin)                                    \
    X(playing_method)                           \
    X(slide)                                    \
    X(other_tip)                                \
    X(next_block)                               \
    X(combo2)                                   \
    X(combo3)                                   \
    X(combo4)                                   \
    X(combo5)                                   \
    X(combo6)                                   \
    X(combo7)                                   \
    X(combo8)                                   \
    X(new_record)                               \
    X(score)                                    \
    X(end_text1)                                \
    X(end_text2)                                \
    X(end_text3)                                \
    X(end_text4)                                \
    X(play_again)                               \
    X(like_our_game)                            \
    X(rate)                                     \
    X(congrulation)                             \
    X(lighting)                                 \
    X(can)                                      \
    X(bell)                                     \
    X(lighting_desc)                            \
    X(can_desc)                                 \
    X(bell_desc)                                \
    X(free)                                     \
    X(_lock)                                    \
    X(help)                                     \
    X(right_use)                                \
    X(relive)                                   \
    X(timer)                                    \
    X(_continue)                                \
    X(pause)                                    \
    X(feedback)                                 \
    X(restart)                                  \
    X(back_hall)                                \
    X(new_level)                                \
    X(unlock_tool)                              \
    X(setting)                                  \
    X(tutorial)                                 \
    X(greenHand)                                \
    X(middle)                                   \
    X(master)                                   \
    X(super)                                    \
    X(show_more)                                \
    X(like_this)                                \
    X(drag_block)                               \
    X(dont_forget)                              \
    X(pass)                                     \
    X(video_not_ready)                          \
    X(need_more_gem)                            \
    X(push_1)                                   \
    X(push_2)                                   \
    X(share)                                    \
    X(get_gem)                                  \
    X(use_gem)                                  \
    X(cant_watch)                               \
    X(LocalizationBoard_Text)                   \
    X(LocalizationBoard_Text_4)                 \
    X(MainBoard_Button_Text)

// The text-table keys the code uses: each constant's value is its own name.
struct LString {
// The # operator turns the key's spelling into its value: X(level) becomes a constant named level
// that holds "level". Renaming an entry therefore also changes the key that is looked up, and the
// tables must be renamed with it. An entry has to be a valid C++ identifier: "continue" is a
// keyword and could not be declared, while "_continue" can, with the underscore as part of the
// key.
#define TABBY_LSTRING_CONSTANT(key) static constexpr std::string_view key = #key;
    // The list puts nothing between its entries, so the semicolon has to come from the macro
    // above, as the comma does for ALL. Listing a key twice would declare the same member twice
    // and stop the build. A key cannot be spelled like another member either, such as ALL or
    // LoadTables.
    TABBY_LSTRING_KEYS(TABBY_LSTRING_CONSTANT)
#undef TABBY_LSTRING_CONSTANT

#define TABBY_LSTRING_ENTRY(key) #key,
    static constexpr std::array ALL{TABBY_LSTRING_KEYS(TABBY_LSTRING_ENTRY)};
#undef TABBY_LSTRING_ENTRY

    // Loads KeloText alone. Since a later load takes over shared keys, calling this after
    // LoadTables would put KeloText's wording back over that of ScriptText and UIPrefabText.
    static void Load_KeloText();
    static void Load_ScriptText();
    // Comes last in LoadTables, so for a key present in all three tables the UIPrefabText wording
    // is the one that stays.
    static void Load_UIPrefabText();
    // The three tables of the current language, merged in this order: a key in
    // a later table takes its text from there.
    static void LoadTables();
};

}  // namespace tabby
