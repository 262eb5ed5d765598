// Run-time classes: kind tests along the hierarchy, and creation by class name as the document
// template creates its frame.
#include <gtest/gtest.h>

#include <memory>

#include "framework/CFrameWnd.h"
#include "framework/CView.h"

namespace zr::test {
namespace {

class TestFrame : public CFrameWnd {
public:
    inline static const CRuntimeClass runtimeClass{"TestRuntimeFrame", &CFrameWnd::runtimeClass,
                                                   &CreateObjectOf<TestFrame>};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

// A class without a factory: known by name, never created from it.
class AbstractPanel : public CWnd {
public:
    inline static const CRuntimeClass runtimeClass{"TestAbstractPanel", &CWnd::runtimeClass};
    const CRuntimeClass* GetRuntimeClass() const override { return &runtimeClass; }
};

TEST(RuntimeClassTest, CreatesARegisteredClassFromItsNameWithItsOwnIdentity) {
    std::unique_ptr<CObject> object(CRuntimeClass::CreateObject("TestRuntimeFrame"));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetRuntimeClass(), RUNTIME_CLASS<TestFrame>());
    EXPECT_NE(dynamic_cast<TestFrame*>(object.get()), nullptr);
}

TEST(RuntimeClassTest, KindTestsFollowTheBaseChainAndNotSiblings) {
    TestFrame frame;
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS<CFrameWnd>()));
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS<CWnd>()));
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS<CCmdTarget>()));
    EXPECT_TRUE(frame.IsKindOf(RUNTIME_CLASS<CObject>()));
    EXPECT_FALSE(frame.IsKindOf(RUNTIME_CLASS<CView>()));
    EXPECT_FALSE(frame.IsKindOf(RUNTIME_CLASS<AbstractPanel>()));
}

TEST(RuntimeClassTest, UnknownAndNonCreatableNamesGiveNothing) {
    EXPECT_EQ(CRuntimeClass::FromName("NoSuchClass"), nullptr);
    EXPECT_EQ(CRuntimeClass::CreateObject("NoSuchClass"), nullptr);
    ASSERT_EQ(CRuntimeClass::FromName("TestAbstractPanel"), RUNTIME_CLASS<AbstractPanel>());
    EXPECT_EQ(CRuntimeClass::CreateObject("TestAbstractPanel"), nullptr);
    // Names are exact: the class library compares them as written.
    EXPECT_EQ(CRuntimeClass::FromName("testruntimeframe"), nullptr);
}

}  // namespace
}  // namespace zr::test
