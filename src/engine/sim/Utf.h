// The engine's text conversions, under the simulated engine's names.
#pragma once

#include "engine/Utf.h"

namespace zr::engine::sim {

using engine::FromUtf8;
using engine::ToUtf8;
using engine::Windows1252ToUtf8;

}  // namespace zr::engine::sim
