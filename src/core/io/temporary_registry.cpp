#include "core/io/temporary_registry.h"

#include <array>
#include <atomic>
#include <string_view>

namespace velotrap {
namespace {

using Char = std::filesystem::path::value_type;

// A few at a time at most: each file is written and renamed before the next one is begun.
constexpr std::size_t kSlots = 16;
constexpr std::size_t kLongestPath = 4096;

// A handler may run between any two instructions of the program: it reads a slot's path only
// while the slot is marked noted, and a slot is marked noted only once its path is complete.
struct Slot {
    std::atomic<bool> taken{false};
    std::atomic<bool> noted{false};
    std::array<Char, kLongestPath> path{};
};

static_assert(std::atomic<bool>::is_always_lock_free);

std::array<Slot, kSlots> slots;

}  // namespace

std::size_t NoteTemporary(const std::filesystem::path& path) noexcept {
    const std::basic_string_view<Char> text = path.native();
    if (text.size() >= kLongestPath) {
        return kNoTemporarySlot;
    }
    for (std::size_t i = 0; i < kSlots; ++i) {
        Slot& slot = slots[i];
        if (slot.taken.exchange(true, std::memory_order_acquire)) {
            continue;
        }
        text.copy(slot.path.data(), text.size());
        slot.path[text.size()] = Char{};
        slot.noted.store(true, std::memory_order_release);
        return i;
    }
    return kNoTemporarySlot;
}

void ForgetTemporary(std::size_t slot) noexcept {
    if (slot >= kSlots) {
        return;
    }
    slots[slot].noted.store(false, std::memory_order_release);
    slots[slot].taken.store(false, std::memory_order_release);
}

void RemoveNotedTemporaries() noexcept {
    for (Slot& slot : slots) {
        if (slot.noted.exchange(false, std::memory_order_acquire)) {
            RemoveFileInHandler(slot.path.data());
        }
    }
}

}  // namespace velotrap
