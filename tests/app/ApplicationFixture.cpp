#include "ApplicationFixture.h"

#include "common/DiagnosticLog.h"
#include "common/ProcessWide.h"
#include "framework/AfxState.h"
#include "platform/ProcessExit.h"
#include "platform/sim/Baton.h"
#include "platform/sim/VirtualClock.h"

namespace zr::test {

ApplicationFixture::ApplicationFixture() {
    ResetProcessWide();
    AfxResetState();
}

ApplicationFixture::~ApplicationFixture() {
    // Whatever a run left behind (an ExitProcess leaves its windows' objects) goes with the
    // process.
    AfxResetState();
    ResetProcessWide();
}

int ApplicationFixture::RunApp(CASBApp& app, const std::string& commandLine) {
    try {
        return AfxWinMain(app, commandLine.c_str(), SW_SHOWNORMAL);
    } catch (const ProcessExit& exit) {
        return static_cast<int>(exit.exitCode);
    }
}

int ApplicationFixture::Run(const std::string& commandLine) {
    try {
        CASBApp app;
        return RunApp(app, commandLine);
    } catch (const ProcessExit& exit) {
        return static_cast<int>(exit.exitCode);
    }
}

bool ApplicationFixture::StartSession(CASBApp& app, const std::string& commandLine) {
    m_sessionQuit = false;
    app.m_hInstance = GetModuleHandleA(nullptr);
    app.m_strCmdLine = commandLine;
    app.m_nCmdShow = SW_SHOWNORMAL;
    return app.InitApplication() && app.InitInstance();
}

void ApplicationFixture::RunSessionFor(CASBApp& app, DWORD milliseconds) {
    const DWORD start = GetTickCount();
    MSG msg{};
    bool idleDue = true;
    while (!m_sessionQuit && GetTickCount() - start < milliseconds) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            idleDue = true;
            if (msg.message == WM_QUIT) {
                m_sessionQuit = true;
                return;
            }
            if (!app.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        if (idleDue) {
            // The loop's idle work: command states, delayed layout, temporary objects.
            for (LONG count = 0; app.OnIdle(count); ++count) {
            }
            idleDue = false;
        }
    }
}

int ApplicationFixture::FinishSession(CASBApp& app) {
    try {
        return m_sessionQuit ? app.ExitInstance() : app.Run();
    } catch (const ProcessExit& exit) {
        return static_cast<int>(exit.exitCode);
    }
}

std::vector<std::string> ApplicationFixture::LogLines() {
    const std::string path = DiagnosticLog::PathForToday();
    const std::string text = desktop().machine().files().ReadContent(path).value_or("");
    return DiagnosticLog::SplitLines(text);
}

std::vector<std::string> ApplicationFixture::LastRunLines() {
    const std::vector<std::string> all = LogLines();
    std::size_t first = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (all[i] == "----------------------------------------") {
            first = i;
        }
    }
    std::vector<std::string> lines;
    for (std::size_t i = first; i < all.size(); ++i) {
        std::string line = all[i];
        // "12:34:56 text": the stamp and its blank go.
        if (line.size() >= 9 && line[2] == ':' && line[5] == ':' && line[8] == ' ') {
            line.erase(0, 9);
        }
        lines.push_back(line);
    }
    return lines;
}

void ApplicationFixture::Answer(std::string text, UINT key) {
    sim::BatonGuard guard(desktop().baton());
    desktop().user().ExpectBox({std::move(text), std::nullopt, sim::BoxAnswer::PressKey(key)});
}

void ApplicationFixture::CloseMainWindowAfter(std::int64_t afterMs) {
    sim::BatonGuard guard(desktop().baton());
    desktop().user().CloseWindow({"AfxFrameOrView", "", -1}, afterMs);
    // The close step asks first; the candidate confirms with Y.
    desktop().user().ExpectBox({"will now close", std::nullopt, sim::BoxAnswer::PressKey('Y')});
}

std::vector<sim::ShownBox> ApplicationFixture::Boxes() {
    sim::BatonGuard guard(desktop().baton());
    return desktop().user().Boxes();
}

std::vector<std::string> ApplicationFixture::JournalCalls() {
    std::vector<std::string> calls;
    for (const sim::JournalEntry& entry : desktop().journal().Entries()) {
        calls.push_back(entry.call);
    }
    return calls;
}

void ApplicationFixture::WriteFile(const std::string& path, const std::string& content) {
    desktop().machine().files().WriteContent(path, content);
}

std::int64_t ApplicationFixture::Now() {
    sim::BatonGuard guard(desktop().baton());
    return desktop().clock().Now();
}

}  // namespace zr::test
