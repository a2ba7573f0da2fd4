#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace Quillon::Gui::detail {

// A cache that belongs to the library, not to a thread: a thread keeps
// nothing that its exit would have to destroy (MinGW-w64 destroys such objects
// after it has released the thread's storage, and glibc keeps a library mapped
// after dlclose while any thread holds one), and unloading the library frees
// every value.
//
// Set-associative: a value is kept in one of the kWays slots of the set its
// hash names, and looked for there alone, so a lookup costs the same however
// many values are kept. A new value takes the slot of its set that was
// filled longest ago; the cache never stops taking values.
//
// No lock anywhere. Values never change while published; a caller holds the
// node it found (a count of holders in the node, taken with a compare and
// swap, dropped when the Held goes), and a node is built anew only once no
// caller and no slot holds it. Nodes are made on demand up to a fixed number
// and kept until unload, so a reader that loaded a slot just before its node
// was pushed out reads a live count and sees that the node is gone or taken.
// Where every node is held at once (more callers than spare nodes holding
// pushed-out values), a new value is the caller's alone for that call.
//
// Meant for namespace-scope `constinit` objects, so that it is usable during
// the static initialisation of other translation units.
template <typename Value, std::size_t kSets, std::size_t kWays>
class PublishedCache {
    struct Node;

public:
    // A value found or published, kept from being built over while this
    // lives. Empty where nothing was found.
    class Held {
    public:
        Held() = default;
        Held(Held&& other) noexcept
            : node_(std::exchange(other.node_, nullptr)), own_(std::move(other.own_))
        {
        }
        Held& operator=(Held&& other) noexcept
        {
            if (this != &other) {
                Drop();
                node_ = std::exchange(other.node_, nullptr);
                own_ = std::move(other.own_);
            }
            return *this;
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { Drop(); }

        const Value* Get() const { return node_ != nullptr ? &*node_->value : own_.get(); }
        explicit operator bool() const { return Get() != nullptr; }

    private:
        friend class PublishedCache;
        explicit Held(Node* node) : node_(node) {}
        explicit Held(std::unique_ptr<Value> own) : own_(std::move(own)) {}

        void Drop()
        {
            if (node_ != nullptr)
                node_->holders.fetch_sub(1, std::memory_order_release);
            node_ = nullptr;
        }

        Node* node_ = nullptr;
        std::unique_ptr<Value> own_;
    };

    constexpr PublishedCache() = default;
    PublishedCache(const PublishedCache&) = delete;
    PublishedCache& operator=(const PublishedCache&) = delete;

    ~PublishedCache()
    {
        for (auto& node : nodes_)
            delete node.load(std::memory_order_acquire);
    }

    // The published value of hash `hash` for which `matches` holds, held;
    // empty when there is none.
    template <typename Matches>
    Held Find(std::size_t hash, Matches&& matches) const
    {
        for (const auto& slot : Set(hash)) {
            Node* node = slot.load(std::memory_order_acquire);
            if (node == nullptr || node->hash.load(std::memory_order_relaxed) != hash || !TryHold(*node))
                continue;
            // Held, the node cannot be built anew; it may have been since
            // the slot was read.
            if (node->hash.load(std::memory_order_relaxed) == hash && matches(*node->value))
                return Held(node);
            node->holders.fetch_sub(1, std::memory_order_release);
        }
        return Held();
    }

    // Find, else the value `make` builds, published under `hash`.
    template <typename Matches, typename Make>
    Held FindOrPublish(std::size_t hash, Matches&& matches, Make&& make)
    {
        if (Held found = Find(hash, matches))
            return found;
        return Publish(hash, make());
    }

    // `value` published under `hash`, held; the caller's alone where every
    // node is held.
    Held Publish(std::size_t hash, Value&& value)
    {
        Node* node = Claim();
        if (node == nullptr)
            return Held(std::make_unique<Value>(std::move(value)));
        node->value.reset();
        node->value.emplace(std::move(value));
        node->hash.store(hash, std::memory_order_relaxed);
        // One hold for the slot, one for the caller.
        node->holders.store(2, std::memory_order_release);
        if (Node* pushedOut = Victim(hash).exchange(node, std::memory_order_acq_rel))
            pushedOut->holders.fetch_sub(1, std::memory_order_acq_rel);
        return Held(node);
    }

private:
    // While a node is built its count carries this bit, which no hold takes.
    static constexpr std::uint32_t kBuilding = std::uint32_t{1} << 31;
    static constexpr std::size_t kSlots = kSets * kWays;
    // Nodes beyond the slots, for values pushed out while callers hold them.
    static constexpr std::size_t kNodes = kSlots + kSlots / 4 + 8;

    struct Node {
        std::atomic<std::uint32_t> holders{kBuilding};
        std::atomic<std::size_t> hash{0};
        std::optional<Value> value;
    };

    using SetSlots = std::array<std::atomic<Node*>, kWays>;

    const SetSlots& Set(std::size_t hash) const { return slots_[hash % kSets]; }

    // The slot a new value of `hash` goes into: the set's slots in turn, so
    // that a set keeps the last kWays values published into it.
    std::atomic<Node*>& Victim(std::size_t hash)
    {
        const std::size_t set = hash % kSets;
        return slots_[set][nextVictim_[set].fetch_add(1, std::memory_order_relaxed) % kWays];
    }

    static bool TryHold(Node& node)
    {
        std::uint32_t holders = node.holders.load(std::memory_order_relaxed);
        do {
            if (holders == 0 || (holders & kBuilding) != 0)
                return false;
        } while (!node.holders.compare_exchange_weak(holders, holders + 1, std::memory_order_acquire,
                                                     std::memory_order_relaxed));
        return true;
    }

    // A node for a new value, taken for building: a new one while fewer
    // than kNodes are made, else one that no slot and no caller holds; null
    // where there is none.
    Node* Claim()
    {
        if (made_.load(std::memory_order_relaxed) < kNodes) {
            auto node = std::make_unique<Node>();
            for (std::size_t made = made_.load(std::memory_order_relaxed); made < kNodes;) {
                if (made_.compare_exchange_weak(made, made + 1, std::memory_order_relaxed)) {
                    nodes_[made].store(node.get(), std::memory_order_release);
                    return node.release();
                }
            }
        }
        for (std::size_t tries = 0; tries < kNodes; ++tries) {
            Node* node = nodes_[nextClaim_.fetch_add(1, std::memory_order_relaxed) % kNodes].load(
                std::memory_order_acquire);
            std::uint32_t free = 0;
            if (node != nullptr &&
                node->holders.compare_exchange_strong(free, kBuilding, std::memory_order_acquire,
                                                      std::memory_order_relaxed))
                return node;
        }
        return nullptr;
    }

    std::array<SetSlots, kSets> slots_{};
    std::array<std::atomic<Node*>, kNodes> nodes_{};
    std::atomic<std::size_t> made_{0};
    std::atomic<std::size_t> nextClaim_{0};
    std::array<std::atomic<std::size_t>, kSets> nextVictim_{};
};

// A hash of the object representation of `object`: equal for copies that
// share their state (a copy of a std::locale holds the pointer the original
// holds), which is all a cache keyed on such objects needs; equality decides.
template <typename Object>
std::size_t RepresentationHash(const Object& object, std::size_t seed = 0)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    std::uint64_t hash = 0xcbf29ce484222325u ^ seed;
    for (std::size_t i = 0; i < sizeof(Object); ++i)
        hash = (hash ^ bytes[i]) * 0x100000001b3u;
    // Every bit of the pointer into the low bits the sets are chosen by.
    hash ^= hash >> 30;
    hash *= 0xbf58476d1ce4e5b9u;
    hash ^= hash >> 27;
    hash *= 0x94d049bb133111ebu;
    hash ^= hash >> 31;
    return static_cast<std::size_t>(hash);
}

} // namespace Quillon::Gui::detail
