/*
 * Holds the process-wide clipboard, created on first use; Install swaps it and hands the old one
 * to the caller.
 */
#include "engine/base/Clipboard.h"

#include <utility>

#include "engine/base/RecordedClipboard.h"

namespace tabby {

namespace {

std::unique_ptr<Clipboard>& Installed() {
    static std::unique_ptr<Clipboard> clipboard = std::make_unique<RecordedClipboard>();
    return clipboard;
}

}  // namespace

Clipboard& Clipboard::Current() {
    return *Installed();
}

std::unique_ptr<Clipboard> Clipboard::Install(std::unique_ptr<Clipboard> clipboard) {
    // Replaced before the exchange, so Current can always dereference the slot.
    if (clipboard == nullptr) {
        clipboard = std::make_unique<RecordedClipboard>();
    }
    return std::exchange(Installed(), std::move(clipboard));
}

}  // namespace tabby
