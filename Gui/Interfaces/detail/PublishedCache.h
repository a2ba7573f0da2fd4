#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
// node it found (a count of holders in the node, dropped when the Held
// goes), and a node is built anew only once no caller and no slot holds it.
// Nodes are made on demand up to a fixed number and kept until unload, so a
// reader that loaded a slot just before its node was pushed out reads a live
// count and sees that the node is gone or taken. Where every node is held at
// once (more callers than spare nodes holding pushed-out values), a new value
// is the caller's alone for that call.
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
        Held(Held&& other) noexcept : node_(std::exchange(other.node_, nullptr)), own_(std::exchange(other.own_, false))
        {
        }
        Held& operator=(Held&& other) noexcept
        {
            if (this != &other) {
                Drop();
                node_ = std::exchange(other.node_, nullptr);
                own_ = std::exchange(other.own_, false);
            }
            return *this;
        }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;
        ~Held() { Drop(); }

        const Value* Get() const { return node_ != nullptr ? &*node_->value : nullptr; }
        explicit operator bool() const { return node_ != nullptr; }

    private:
        friend class PublishedCache;
        Held(Node* node, bool own) : node_(node), own_(own) {}

        void Drop()
        {
            if (node_ == nullptr)
                return;
            if (own_)
                delete node_;
            else
                node_->holders.fetch_sub(1, std::memory_order_release);
            node_ = nullptr;
        }

        Node* node_ = nullptr;
        // A node of this caller's alone, made where every node was held.
        bool own_ = false;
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
            // the slot was read, for another value.
            if (matches(*node->value))
                return Held(node, false);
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
        return PublishMade(hash, make);
    }

    // `value` published under `hash`, held; the caller's alone where every
    // node is held.
    Held Publish(std::size_t hash, Value&& value)
    {
        auto moved = [&value]() -> Value&& { return std::move(value); };
        return PublishMade(hash, moved);
    }

private:
    // The value `make` gives, built where it is kept, published under `hash`.
    template <typename Make>
    Held PublishMade(std::size_t hash, Make& make)
    {
        // A conversion to Value, so that the value `make` returns is built in
        // the node itself rather than moved there.
        struct Made {
            Make& make;
            operator Value() const { return make(); } // NOLINT(google-explicit-constructor)
        };
        Node* node = Claim();
        if (node == nullptr) {
            auto own = std::make_unique<Node>();
            own->value.emplace(Made{make});
            return Held(own.release(), true);
        }
        node->value.reset();
        try {
            node->value.emplace(Made{make});
        } catch (...) {
            node->holders.fetch_sub(kBuilding, std::memory_order_release);
            throw;
        }
        node->hash.store(hash, std::memory_order_relaxed);
        // One hold for the slot, one for the caller; readers that met the
        // node while it was built give theirs back themselves.
        node->holders.fetch_add(2 - kBuilding, std::memory_order_release);
        if (Node* pushedOut = Victim(hash).exchange(node, std::memory_order_acq_rel))
            pushedOut->holders.fetch_sub(1, std::memory_order_acq_rel);
        return Held(node, false);
    }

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

    // A hold taken on a free node or one being built is given back at once:
    // neither is built over while it counts (the builder adds to the count
    // rather than storing it), and nothing happens when a count reaches zero.
    static bool TryHold(Node& node)
    {
        const std::uint32_t before = node.holders.fetch_add(1, std::memory_order_acquire);
        if (before != 0 && (before & kBuilding) == 0)
            return true;
        node.holders.fetch_sub(1, std::memory_order_relaxed);
        return false;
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
            Node* node =
                nodes_[nextClaim_.fetch_add(1, std::memory_order_relaxed) % kNodes].load(std::memory_order_acquire);
            std::uint32_t free = 0;
            if (node != nullptr && node->holders.compare_exchange_strong(free, kBuilding, std::memory_order_acquire,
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

// A hash of the object representation of `object`, a value without padding
// such as a pointer (the state a std::locale shares with its copies, see
// LocaleState): equal for equal values, which is all a cache keyed on them
// needs; equality decides.
template <typename Object>
std::size_t RepresentationHash(const Object& object, std::size_t seed = 0)
{
    // The object's bytes, read as bytes (a std::locale is no trivially
    // copyable type): one word where it is one, as a std::locale is.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&object);
    std::uint64_t hash = seed;
    if constexpr (sizeof(Object) == sizeof(std::uint64_t)) {
        std::memcpy(&hash, bytes, sizeof hash);
        hash ^= seed;
    } else {
        for (std::size_t i = 0; i < sizeof(Object); ++i)
            hash = (hash ^ bytes[i]) * 0x100000001b3u;
    }
    // The high bits of a product, which depend on every bit of the pointer,
    // for the low bits the sets are chosen by.
    hash *= 0x9e3779b97f4a7c15u;
    return static_cast<std::size_t>(hash >> 32);
}

} // namespace Quillon::Gui::detail
