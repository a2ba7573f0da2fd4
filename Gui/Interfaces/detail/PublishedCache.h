#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <utility>

namespace Quillon::Gui::detail {

// A cache that belongs to the library, not to a thread: a thread keeps
// nothing that its exit would have to destroy (MinGW-w64 destroys such objects
// after it has released the thread's storage, and glibc keeps a library mapped
// after dlclose while any thread holds one), and unloading the library frees
// every value.
//
// A hit takes no lock and writes nothing shared: values never change once
// published and none is freed before unload, so a reader can never hold a
// freed one. Because a value pushed out of the slots by a later miss stays
// owned until then, the values made are capped; past the cap Publish declines
// and the caller works without the cache.
//
// Meant for namespace-scope `constinit` objects, so that it is usable during
// the static initialisation of other translation units.
template <typename Value, std::size_t kSlots, std::size_t kMostValues>
class PublishedCache {
public:
    constexpr PublishedCache() = default;
    PublishedCache(const PublishedCache&) = delete;
    PublishedCache& operator=(const PublishedCache&) = delete;

    ~PublishedCache()
    {
        for (Node* node = owned_.load(std::memory_order_acquire); node != nullptr;) {
            Node* next = node->nextOwned;
            delete node;
            node = next;
        }
    }

    // The first published value in the slots for which `matches` holds.
    template <typename Matches>
    const Value* Find(Matches&& matches) const
    {
        for (const auto& slot : slots_) {
            const Node* node = slot.load(std::memory_order_acquire);
            if (node != nullptr && matches(node->value))
                return &node->value;
        }
        return nullptr;
    }

    // The first published value for which `matches` holds, in the slots or,
    // pushed out of them by later values, among all published ones, which
    // then goes back into a slot; else the value `make` builds, published,
    // or null once the cap is reached. A caller that rotates among more
    // values than there are slots finds them again instead of making them
    // anew until the cap.
    template <typename Matches, typename Make>
    const Value* FindOrPublish(Matches&& matches, Make&& make)
    {
        if (const Value* value = Find(matches))
            return value;
        for (Node* node = owned_.load(std::memory_order_acquire); node != nullptr; node = node->nextOwned) {
            if (matches(node->value)) {
                slots_[nextSlot_.fetch_add(1, std::memory_order_relaxed) % kSlots].store(node,
                                                                                         std::memory_order_release);
                return &node->value;
            }
        }
        return Publish(make());
    }

    // Builds a value from `arguments` and publishes it, or returns null once
    // the cap is reached.
    template <typename... Arguments>
    const Value* Publish(Arguments&&... arguments)
    {
        if (made_.fetch_add(1, std::memory_order_relaxed) >= kMostValues)
            return nullptr;
        auto* node = new Node{Value{std::forward<Arguments>(arguments)...}, nullptr};
        node->nextOwned = owned_.load(std::memory_order_relaxed);
        while (!owned_.compare_exchange_weak(node->nextOwned, node, std::memory_order_release,
                                             std::memory_order_relaxed)) {
        }
        slots_[nextSlot_.fetch_add(1, std::memory_order_relaxed) % kSlots].store(node, std::memory_order_release);
        return &node->value;
    }

private:
    struct Node {
        Value value;
        Node* nextOwned;
    };

    std::array<std::atomic<const Node*>, kSlots> slots_{};
    std::atomic<Node*> owned_{nullptr};
    std::atomic<std::size_t> nextSlot_{0};
    std::atomic<std::size_t> made_{0};
};

} // namespace Quillon::Gui::detail
