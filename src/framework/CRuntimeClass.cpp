#include "framework/CRuntimeClass.h"

namespace zr {
namespace {

// The head of the list of class descriptions; a function-local static, so that descriptions
// constructed during static initialisation in any order find it ready.
const CRuntimeClass*& FirstClass() {
    static const CRuntimeClass* first = nullptr;
    return first;
}

}  // namespace

CRuntimeClass::CRuntimeClass(const char* className, const CRuntimeClass* baseClass, Factory factory)
    : m_lpszClassName(className), m_pBaseClass(baseClass), m_pfnCreateObject(factory) {
    m_pNextClass = FirstClass();
    FirstClass() = this;
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* baseClass) const {
    for (const CRuntimeClass* cls = this; cls != nullptr; cls = cls->m_pBaseClass) {
        if (cls == baseClass) {
            return true;
        }
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className) {
    for (const CRuntimeClass* cls = FirstClass(); cls != nullptr; cls = cls->m_pNextClass) {
        if (className == cls->m_lpszClassName) {
            return cls;
        }
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(std::string_view className) {
    const CRuntimeClass* cls = FromName(className);
    return cls != nullptr ? cls->CreateObject() : nullptr;
}

}  // namespace zr
