// A table of objects named by generation-counted handles: a slot freed and used again gets a
// new generation, so a stale handle never names the new object (the way Windows user handles
// carry a generation in their high word).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Types.h"

namespace zr::sim {

template <typename Object, typename Handle>
class HandleTable {
public:
    // `base` keeps handles of different kinds apart and away from the special values (0, 1,
    // -1, -2) the seam gives meaning to.
    explicit HandleTable(std::uintptr_t base) : m_base(base) {}

    Handle Add(std::unique_ptr<Object> object) {
        std::size_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = m_slots.size();
            m_slots.push_back({});
        }
        Slot& slot = m_slots[index];
        slot.generation =
            static_cast<std::uint16_t>(slot.generation == 0xFFFF ? 1 : slot.generation + 1);
        slot.object = std::move(object);
        return MakeHandle(index, slot.generation);
    }

    Object* Find(Handle handle) const {
        const auto value = reinterpret_cast<std::uintptr_t>(handle);
        const std::uintptr_t low = value & 0xFFFF;
        if (low < m_base || (low - m_base) % 2 != 0) {
            return nullptr;
        }
        const std::size_t index = (low - m_base) / 2;
        if (index >= m_slots.size()) {
            return nullptr;
        }
        const Slot& slot = m_slots[index];
        if (!slot.object || (value >> 16) != slot.generation) {
            return nullptr;
        }
        return slot.object.get();
    }

    // Removes the object; returns it so that the caller decides when it dies.
    std::unique_ptr<Object> Remove(Handle handle) {
        if (Find(handle) == nullptr) {
            return nullptr;
        }
        const std::size_t index =
            ((reinterpret_cast<std::uintptr_t>(handle) & 0xFFFF) - m_base) / 2;
        std::unique_ptr<Object> object = std::move(m_slots[index].object);
        m_free.push_back(index);
        return object;
    }

    // Every live object's handle, in slot order.
    std::vector<Handle> Handles() const {
        std::vector<Handle> handles;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].object) {
                handles.push_back(MakeHandle(i, m_slots[i].generation));
            }
        }
        return handles;
    }

private:
    struct Slot {
        std::uint16_t generation = 0;
        std::unique_ptr<Object> object;
    };

    Handle MakeHandle(std::size_t index, std::uint16_t generation) const {
        const std::uintptr_t value = (m_base + index * 2) | (std::uintptr_t{generation} << 16);
        return reinterpret_cast<Handle>(value);
    }

    std::uintptr_t m_base;
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;
};

}  // namespace zr::sim
