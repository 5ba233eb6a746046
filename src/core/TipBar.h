#pragma once

namespace tabby {

// One block of a planned row: the column of its leftmost cell and its length.
struct TipBar {
    int pos = 0;
    int length = 0;

    friend bool operator==(TipBar, TipBar) = default;
};

}  // namespace tabby
