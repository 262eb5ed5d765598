// Which HTML engine the browser runs on the simulated desktop: the simulated one (the default)
// or Chromium, driven headless over its DevTools pipe (real pages, real layout and script).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zr::engine {
class BrowserFactory;
}

namespace zr::tools {

enum class EngineKind { Sim, Chromium };

// "sim" or "chromium"; nothing for another name.
std::optional<EngineKind> EngineNamed(std::string_view name);
// "--engine=sim" or "--engine=chromium"; nothing for another value.
std::optional<EngineKind> ParseEngineOption(std::string_view argument);
// Whether the argument is an engine option at all (right value or not).
bool IsEngineOption(std::string_view argument);

// Why the engine cannot run here ("Chromium is not installed ..."); empty when it can.
std::string EngineUnavailableReason(EngineKind kind);

}  // namespace zr::tools
