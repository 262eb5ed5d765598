// Run-time class descriptions: a class's name, its base and, for classes that can be created
// dynamically, how to make one. Each class that needs one declares it as a static member:
//
//     inline static const CRuntimeClass runtimeClass{"CMainFrame", &CFrameWnd::runtimeClass,
//                                                    &CreateObjectOf<CMainFrame>};
//     const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
//
// Every description registers itself when it is constructed (before main), so that a class can
// also be found and created by its name. The list only ever holds these constant descriptions.
#pragma once

#include <string_view>

namespace zr {

class CObject;

struct CRuntimeClass {
    using Factory = CObject* (*)();

    CRuntimeClass(const char* className, const CRuntimeClass* baseClass, Factory factory = nullptr);
    CRuntimeClass(const CRuntimeClass&) = delete;
    CRuntimeClass& operator=(const CRuntimeClass&) = delete;

    // A new object of this class, or null when the class cannot be created dynamically.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* baseClass) const;

    // The registered class with this exact name, or null.
    static const CRuntimeClass* FromName(std::string_view className);
    // A new object of the named class, or null when there is no such creatable class.
    static CObject* CreateObject(std::string_view className);

    const char* m_lpszClassName;
    const CRuntimeClass* m_pBaseClass;
    Factory m_pfnCreateObject;
    const CRuntimeClass* m_pNextClass = nullptr;
};

// The factory of a dynamically creatable class.
template <class T>
CObject* CreateObjectOf() {
    return new T;
}

// The description a class declares (its own, or its nearest base's when it declares none).
template <class T>
const CRuntimeClass* RUNTIME_CLASS() {
    return &T::runtimeClass;
}

}  // namespace zr
