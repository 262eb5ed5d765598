// Windows' side of the conformance suite: another program is the helper beside the suite's
// executable (helper/OtherProgram.cpp), started through the shell and found by its window.
// Written against the seam too, so that it needs no operating-system header.
#include <sstream>
#include <string>
#include <vector>

#include "Conformance.h"
#include "platform/Kernel.h"
#include "platform/Shell.h"

namespace zr::conformance {
namespace {

// The helper's message that makes its thread stop answering.
constexpr UINT kHangMessage = WM_APP + 1;

std::string HelperPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    folder.erase(folder.find_last_of('\\') + 1);
    return folder + kOtherImageName;
}

class WindowsEnvironment final : public Environment {
public:
    ~WindowsEnvironment() override {
        for (const DWORD processId : m_started) {
            if (const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, processId)) {
                TerminateProcess(process, 0);
                CloseHandle(process);
            }
        }
    }

    HWND StartOtherProgram(const OtherWindow& window) override {
        // Each program gets a class of its own, so that no window of an earlier test is found.
        static int counter = 0;
        std::ostringstream name;
        name << "ZrOther" << GetCurrentProcessId() << '_' << ++counter;
        const std::string className = name.str();
        const std::string parameters =
            className + " " + window.title + " " + std::to_string(window.rect.left) + " " +
            std::to_string(window.rect.top) + " " + std::to_string(window.rect.right) + " " +
            std::to_string(window.rect.bottom) + " " + std::to_string(window.show) + " " +
            std::to_string(window.exStyle);
        const HINSTANCE result = ShellExecuteA(nullptr, "open", HelperPath().c_str(),
                                               parameters.c_str(), nullptr, SW_SHOWNORMAL);
        if (reinterpret_cast<INT_PTR>(result) <= 32) {
            ADD_FAILURE() << "cannot start " << HelperPath() << ": "
                          << reinterpret_cast<INT_PTR>(result);
            return nullptr;
        }
        HWND found = nullptr;
        PumpUntil([&] { return (found = FindWindowA(className.c_str(), nullptr)) != nullptr; },
                  10000);
        if (found == nullptr) {
            ADD_FAILURE() << "the helper's window did not come up";
            return nullptr;
        }
        DWORD processId = 0;
        GetWindowThreadProcessId(found, &processId);
        m_started.push_back(processId);
        DWORD_PTR answer = 0;
        SendMessageTimeoutA(found, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &answer);  // up and idle
        return found;
    }

    void HangOtherProgram(HWND window) override {
        PostMessageA(window, kHangMessage, 0, 0);
        DWORD_PTR answer = 0;
        PumpUntil(
            [&] {
                return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 50, &answer) == 0;
            },
            5000);
    }

    std::string Name() const override { return RunningUnderWine() ? "Wine" : "Windows"; }

private:
    std::vector<DWORD> m_started;
};

}  // namespace

std::unique_ptr<Environment> MakeEnvironment() {
    return std::make_unique<WindowsEnvironment>();
}

}  // namespace zr::conformance
