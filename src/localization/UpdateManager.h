#pragma once

namespace tabby {

// The resource updater. The game starts it switched off, so no patch is ever
// installed and the override directory is only read.
class UpdateManager {
public:
    // The local patch version; -1: none.
    static constexpr int PatchVersionCode = -1;
};

}  // namespace tabby
