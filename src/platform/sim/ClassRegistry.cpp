#include "platform/sim/ClassRegistry.h"

#include <algorithm>

#include "platform/sim/CaseFolding.h"

namespace zr::sim {

bool ClassRegistry::NameMatches(const WindowClass& windowClass, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        return windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
    }
    return EqualsIgnoringCase(windowClass.name, name);
}

ATOM ClassRegistry::Register(const WNDCLASSEXA& wc, DWORD& error) {
    if (wc.cbSize != sizeof(WNDCLASSEXA) || wc.lpszClassName == nullptr ||
        IS_INTRESOURCE(wc.lpszClassName) || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        error = ERROR_INVALID_PARAMETER;
        return 0;
    }
    for (const auto& existing : m_classes) {
        if (!existing->system && existing->instance == wc.hInstance &&
            NameMatches(*existing, wc.lpszClassName)) {
            error = ERROR_CLASS_ALREADY_EXISTS;
            return 0;
        }
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = wc.lpszClassName;
    windowClass->atom = m_nextAtom++;
    windowClass->style = wc.style;
    windowClass->procedure = wc.lpfnWndProc;
    windowClass->classExtra = wc.cbClsExtra;
    windowClass->windowExtra = wc.cbWndExtra;
    windowClass->instance = wc.hInstance;
    windowClass->icon = wc.hIcon;
    windowClass->cursor = wc.hCursor;
    windowClass->background = wc.hbrBackground;
    windowClass->menuName = wc.lpszMenuName;
    windowClass->smallIcon = wc.hIconSm;
    m_classes.push_back(windowClass);
    return windowClass->atom;
}

bool ClassRegistry::Unregister(LPCSTR name, HINSTANCE instance, DWORD& error) {
    for (auto it = m_classes.begin(); it != m_classes.end(); ++it) {
        if ((*it)->system || (*it)->instance != instance || !NameMatches(**it, name)) {
            continue;
        }
        if (it->use_count() > 1) {  // windows of the class still hold it
            error = ERROR_CLASS_HAS_WINDOWS;
            return false;
        }
        m_classes.erase(it);
        return true;
    }
    error = ERROR_CLASS_DOES_NOT_EXIST;
    return false;
}

std::shared_ptr<const WindowClass> ClassRegistry::Find(LPCSTR name, HINSTANCE instance) const {
    if (name == nullptr) {
        return nullptr;
    }
    for (const auto& windowClass : m_classes) {
        if (!windowClass->system && windowClass->instance == instance &&
            NameMatches(*windowClass, name)) {
            return windowClass;
        }
    }
    // Without a module the program's own classes are found whatever module registered them.
    if (instance == nullptr) {
        for (const auto& windowClass : m_classes) {
            if (!windowClass->system && NameMatches(*windowClass, name)) {
                return windowClass;
            }
        }
    }
    for (const auto& windowClass : m_classes) {
        if (windowClass->system && NameMatches(*windowClass, name)) {
            return windowClass;
        }
    }
    return nullptr;
}

std::shared_ptr<const WindowClass> ClassRegistry::FindSystem(std::string_view name) const {
    for (const auto& windowClass : m_classes) {
        if (windowClass->system && EqualsIgnoringCase(windowClass->name, name)) {
            return windowClass;
        }
    }
    return nullptr;
}

UINT ClassRegistry::RegisterMessage(std::string_view name) {
    for (const auto& [registered, number] : m_messages) {
        if (EqualsIgnoringCase(registered, name)) {
            return number;
        }
    }
    const UINT number = m_nextAtom++;
    m_messages.emplace_back(std::string(name), number);
    return number;
}

void ClassRegistry::RegisterSystem(std::string_view name, WNDPROC procedure, int windowExtra,
                                   UINT style) {
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = std::string(name);
    windowClass->atom = m_nextAtom++;
    windowClass->procedure = procedure;
    windowClass->windowExtra = windowExtra;
    windowClass->style = style;
    windowClass->system = true;
    m_classes.push_back(windowClass);
}

}  // namespace zr::sim
