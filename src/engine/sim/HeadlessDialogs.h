// Boxes without a desktop (the fuzz target, unit tests of the engine).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sim/EngineDialogs.h"

namespace zr::engine::sim {

// Boxes without a desktop: each is recorded and answered by `answer` (by default its first
// button: OK, Yes, Abort or Retry).
class HeadlessDialogs : public EngineDialogs {
public:
    struct Box {
        std::u16string text;
        std::u16string caption;
        UINT type;
    };

    int ShowBox(HWND owner, std::u16string_view text, std::u16string_view caption,
                UINT type) override;

    void SetAnswer(std::function<int(const Box& box)> answer) { m_answer = std::move(answer); }
    const std::vector<Box>& shown() const { return m_shown; }

private:
    std::function<int(const Box& box)> m_answer;
    std::vector<Box> m_shown;
};

}  // namespace zr::engine::sim
