// The library's cache of published values: what it gives for a key is what
// was published for that key, a held value stays whole however many others
// push it out, and threads that look up, publish and push out at once never
// see a value of another key or one half built. Run under ThreadSanitizer in
// CI.

#include "detail/PublishedCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using Quillon::Gui::detail::PublishedCache;

// A value that tells whether it is whole and whose key it is.
struct Entry {
    std::size_t key;
    std::string text;
    std::size_t check;
};

Entry Made(std::size_t key)
{
    std::string text = "value of " + std::to_string(key) + std::string(key % 40, '*');
    return Entry{key, text, key * 7919 + text.size()};
}

bool IsWhole(const Entry& entry, std::size_t key)
{
    return entry.key == key && entry.check == key * 7919 + entry.text.size() &&
           entry.text.starts_with("value of " + std::to_string(key));
}

// Four sets of four slots: any rotation of more keys pushes values out.
using SmallCache = PublishedCache<Entry, 4, 4>;

// A hash that puts many keys into one set.
std::size_t Crowded(std::size_t key)
{
    return key % 3;
}

TEST(PublishedCache, FindsWhatWasPublishedForTheKey)
{
    static SmallCache cache;
    std::size_t made = 0;
    const auto lookUp = [&](std::size_t key) {
        return cache.FindOrPublish(
            Crowded(key), [key](const Entry& entry) { return entry.key == key; },
            [&made, key] {
                ++made;
                return Made(key);
            });
    };
    for (std::size_t key = 0; key < 12; ++key)
        ASSERT_TRUE(IsWhole(*lookUp(key).Get(), key)) << key;
    EXPECT_EQ(made, 12u);
    // Keys of other sets, and of the same set with room, are found again.
    for (std::size_t key = 0; key < 12; ++key)
        EXPECT_TRUE(IsWhole(*lookUp(key).Get(), key)) << key;
    EXPECT_EQ(made, 12u);
    EXPECT_FALSE(cache.Find(Crowded(100), [](const Entry& entry) { return entry.key == 100; }));
}

TEST(PublishedCache, HeldValuesOutliveBeingPushedOut)
{
    static SmallCache cache;
    std::vector<SmallCache::Held> held;
    // More held values than the cache has nodes: the later ones are the
    // caller's own, and every one stays whole.
    for (std::size_t key = 0; key < 200; ++key) {
        held.push_back(cache.Publish(Crowded(key), Made(key)));
        for (std::size_t k = 0; k <= key; k += 17)
            ASSERT_TRUE(IsWhole(*held[k].Get(), k)) << k << " after " << key;
    }
    held.clear();
    // Once released, their nodes serve new values again: each is published,
    // not the caller's alone.
    for (std::size_t key = 200; key < 260; ++key) {
        const auto matches = [key](const Entry& entry) { return entry.key == key; };
        const auto found = cache.FindOrPublish(Crowded(key), matches, [key] { return Made(key); });
        EXPECT_TRUE(IsWhole(*found.Get(), key));
        EXPECT_TRUE(cache.Find(Crowded(key), matches)) << key;
    }
}

TEST(PublishedCache, ThreadsFindPublishAndPushOutAtOnce)
{
    static SmallCache cache;
    constexpr std::size_t kThreads = 8;
    constexpr std::size_t kKeys = 40;
    constexpr int kRounds = 300;
    std::atomic<std::size_t> faults{0};
    std::latch start(kThreads);
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                start.arrive_and_wait();
                std::vector<SmallCache::Held> kept;
                for (int round = 0; round < kRounds; ++round) {
                    for (std::size_t i = 0; i < kKeys; ++i) {
                        const std::size_t key = (i * (t + 1) + static_cast<std::size_t>(round)) % kKeys;
                        SmallCache::Held found = cache.FindOrPublish(
                            key % 7, [key](const Entry& entry) { return entry.key == key; },
                            [key] { return Made(key); });
                        if (!IsWhole(*found.Get(), key))
                            faults.fetch_add(1);
                        // A few held across later calls, as a call holds
                        // its locale while it runs.
                        if (i % 5 == 0)
                            kept.push_back(std::move(found));
                    }
                    for (std::size_t k = 0; k < kept.size(); ++k)
                        if (kept[k].Get()->check != kept[k].Get()->key * 7919 + kept[k].Get()->text.size())
                            faults.fetch_add(1);
                    kept.clear();
                }
            });
    }
    EXPECT_EQ(faults.load(), 0u);
}

} // namespace
