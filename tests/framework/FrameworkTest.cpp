#include "FrameworkTest.h"

#include <iterator>

#include "framework/CWinApp.h"
#include "platform/sim/Baton.h"
#include "platform/sim/Keyboard.h"

namespace zr::test {

void FrameworkTest::PumpThroughApp() {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        CWinApp* app = AfxGetApp();
        if (app != nullptr && app->PreTranslateMessage(&msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void FrameworkTest::PressKeys(std::initializer_list<UINT> keys) {
    sim::BatonGuard guard(desktop().baton());
    for (const UINT key : keys) {
        desktop().keyboard().Key(key, false);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        desktop().keyboard().Key(*key, true);
    }
}

void FrameworkTest::KeyDown(UINT key) {
    sim::BatonGuard guard(desktop().baton());
    desktop().keyboard().Key(key, false);
}

void FrameworkTest::KeyUp(UINT key) {
    sim::BatonGuard guard(desktop().baton());
    desktop().keyboard().Key(key, true);
}

void FrameworkTest::ClickAt(POINT screen) {
    sim::BatonGuard guard(desktop().baton());
    desktop().keyboard().Click(screen);
}

void FrameworkTest::ExpectBox(std::string text, UINT key) {
    sim::BatonGuard guard(desktop().baton());
    desktop().user().ExpectBox({std::move(text), std::nullopt, sim::BoxAnswer::PressKey(key)});
}

std::vector<sim::ShownBox> FrameworkTest::Boxes() {
    sim::BatonGuard guard(desktop().baton());
    return desktop().user().Boxes();
}

}  // namespace zr::test
