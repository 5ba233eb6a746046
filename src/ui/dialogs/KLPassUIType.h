#pragma once

namespace tabby {

// The panels of the account dialog; UserAgreement shows none.
enum class KLPassUIType {
    UserAgreement = 0,
    Login = 1,
    Register = 2,
    FindPassword = 3,
    BindCard = 4,
    About = 5
};

}  // namespace tabby
