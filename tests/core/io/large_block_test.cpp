// Large blocks: every byte asked for is there, whatever the size, and stays through a move.

#include <gtest/gtest.h>

#include <cstddef>
#include <utility>

#include "core/io/large_block.h"

namespace velotrap {
namespace {

TEST(LargeBlockTest, HoldsEveryByteOfAnySize) {
    // From the heap, and straight from the system in and between whole huge pages.
    const std::size_t sizes[] = {1,
                                 std::size_t{64} << 10,
                                 kLargeBlockBytes - 1,
                                 kLargeBlockBytes,
                                 kLargeBlockBytes + 1,
                                 3 * kLargeBlockBytes + 4097};
    for (const std::size_t size : sizes) {
        LargeBlock block(size);
        ASSERT_EQ(block.size(), size);
        for (std::size_t i = 0; i < size; ++i) {
            block.data()[i] = static_cast<char>(i * 7 + size);
        }
        const LargeBlock moved(std::move(block));
        EXPECT_EQ(block.data(), nullptr);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < size; ++i) {
            wrong += moved.data()[i] != static_cast<char>(i * 7 + size) ? 1 : 0;
        }
        EXPECT_EQ(wrong, 0u) << size;
    }
}

TEST(LargeBlockTest, GrownCapacityHoldsWhatIsNeededAndGrowsGeometrically) {
    for (const std::size_t elementSize : {std::size_t{1}, std::size_t{4}, std::size_t{16}}) {
        std::size_t capacity = 0;
        std::size_t growths = 0;
        // A list that grows one element at a time to 64 MiB reallocates a few dozen times.
        for (std::size_t needed = 1; needed * elementSize <= (std::size_t{64} << 20);) {
            const std::size_t grown = GrownCapacity(capacity, needed, elementSize);
            ASSERT_GE(grown, needed);
            ASSERT_GT(grown, capacity);
            capacity = grown;
            needed = capacity + 1;
            ++growths;
        }
        EXPECT_LE(growths, 40u) << elementSize;
    }
    // A need beyond the next step is met at once.
    EXPECT_EQ(GrownCapacity(16, 1000000, 4), 1000000u);
}

}  // namespace
}  // namespace velotrap
