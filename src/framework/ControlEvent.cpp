#include "framework/ControlEvent.h"

namespace zr {
namespace {

template <class Kind>
const Kind* ArgumentAs(const std::vector<AFX_EVENT_ARGUMENT>& arguments, std::size_t index) {
    if (index >= arguments.size()) {
        return nullptr;
    }
    return std::get_if<Kind>(&arguments[index]);
}

}  // namespace

std::u16string AFX_EVENT::Text(std::size_t index) const {
    const auto* value = ArgumentAs<engine::Variant>(m_arguments, index);
    if (value == nullptr) {
        return {};
    }
    return value->ToText().value_or(std::u16string());
}

LONG AFX_EVENT::Long(std::size_t index) const {
    const auto* value = ArgumentAs<engine::Variant>(m_arguments, index);
    return value != nullptr ? value->ToInt32().value_or(0) : 0;
}

bool AFX_EVENT::Bool(std::size_t index) const {
    const auto* value = ArgumentAs<engine::Variant>(m_arguments, index);
    return value != nullptr && value->ToBool().value_or(false);
}

const std::vector<BYTE>& AFX_EVENT::Bytes(std::size_t index) const {
    static const std::vector<BYTE> none;
    const auto* bytes = ArgumentAs<const std::vector<BYTE>*>(m_arguments, index);
    return bytes != nullptr && *bytes != nullptr ? **bytes : none;
}

bool* AFX_EVENT::Flag(std::size_t index) const {
    const auto* flag = ArgumentAs<bool*>(m_arguments, index);
    return flag != nullptr ? *flag : nullptr;
}

std::shared_ptr<engine::Dispatch> AFX_EVENT::Object(std::size_t index) const {
    const auto* value = ArgumentAs<engine::Variant>(m_arguments, index);
    return value != nullptr ? value->AsObject() : nullptr;
}

std::shared_ptr<engine::Dispatch>* AFX_EVENT::DispatchOut(std::size_t index) const {
    const auto* out = ArgumentAs<std::shared_ptr<engine::Dispatch>*>(m_arguments, index);
    return out != nullptr ? *out : nullptr;
}

}  // namespace zr
