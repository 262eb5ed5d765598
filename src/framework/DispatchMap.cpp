#include "framework/DispatchMap.h"

#include "platform/Text.h"

namespace zr {

const AFX_DISPMAP_ENTRY* AfxFindDispatchEntry(const AFX_DISPMAP* map, std::u16string_view name,
                                              engine::DISPID* id) {
    engine::DISPID position = 0;
    for (; map != nullptr; map = map->pBaseMap) {
        for (const AFX_DISPMAP_ENTRY& entry : map->entries) {
            ++position;
            if (engine::SameMemberName(AnsiToWide(entry.lpszName), name)) {
                if (id != nullptr) {
                    *id = position;
                }
                return &entry;
            }
        }
    }
    if (id != nullptr) {
        *id = engine::DISPID_UNKNOWN;
    }
    return nullptr;
}

const AFX_DISPMAP_ENTRY* AfxDispatchEntryFromId(const AFX_DISPMAP* map, engine::DISPID id) {
    engine::DISPID position = 0;
    for (; map != nullptr; map = map->pBaseMap) {
        for (const AFX_DISPMAP_ENTRY& entry : map->entries) {
            if (++position == id) {
                return &entry;
            }
        }
    }
    return nullptr;
}

namespace afx {

std::optional<bool> BoolArgument(const engine::Variant& value) {
    return value.ToBool();
}

std::optional<std::string> TextArgument(const engine::Variant& value) {
    const std::optional<std::u16string> text = value.ToText();
    if (!text) {
        return std::nullopt;
    }
    return WideToAnsi(*text);
}

engine::Variant TextResult(const std::string& text) {
    return engine::Variant::String(AnsiToWide(text));
}

}  // namespace afx
}  // namespace zr
