#include "lib/EngineChoice.h"

#include "engine/chromium/ChromiumProcess.h"

namespace zr::tools {
namespace {

constexpr std::string_view kEngineOption = "--engine=";

}  // namespace

bool IsEngineOption(std::string_view argument) {
    return argument.starts_with(kEngineOption);
}

std::optional<EngineKind> EngineNamed(std::string_view name) {
    if (name == "sim") {
        return EngineKind::Sim;
    }
    if (name == "chromium") {
        return EngineKind::Chromium;
    }
    return std::nullopt;
}

std::optional<EngineKind> ParseEngineOption(std::string_view argument) {
    if (!IsEngineOption(argument)) {
        return std::nullopt;
    }
    return EngineNamed(argument.substr(kEngineOption.size()));
}

std::string EngineUnavailableReason(EngineKind kind) {
    return kind == EngineKind::Chromium ? engine::chromium::ChromiumMissingReason() : "";
}

}  // namespace zr::tools
