#include "engine/sim/HeadlessDialogs.h"

#include "platform/User.h"

namespace zr::engine::sim {

int HeadlessDialogs::ShowBox(HWND /*owner*/, std::u16string_view text, std::u16string_view caption,
                             UINT type) {
    m_shown.push_back({std::u16string(text), std::u16string(caption), type});
    if (m_answer) {
        return m_answer(m_shown.back());
    }
    switch (type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDYES;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        case MB_RETRYCANCEL:
            return IDRETRY;
        default:
            return IDOK;
    }
}

}  // namespace zr::engine::sim
