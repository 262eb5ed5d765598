// Automation: a command target's methods reached by name from a script, with the arguments
// converted as the automation layer converts them (or the call refused), and the object's life
// under the references scripts take.
#include <gtest/gtest.h>

#include "FrameworkTest.h"
#include "framework/CCmdTarget.h"
#include "framework/CException.h"

namespace zr::test {
namespace {

using AutomationTest = FrameworkTest;

constexpr IID IID_ITestExternal = {
    0x1AB88CEC, 0x1196, 0x48EB, {0x83, 0x06, 0x6A, 0x16, 0x51, 0xC2, 0x99, 0x5B}};

class External : public CCmdTarget {
public:
    explicit External(CallLog& log) : m_log(log) { EnableAutomation(); }
    ~External() override { m_log.push_back("deleted"); }
    void OnFinalRelease() override {
        m_log.push_back("OnFinalRelease");
        CCmdTarget::OnFinalRelease();
    }

    std::string GetVersion() { return "version 5.8.1.4"; }
    bool SetFlag(bool value) {
        m_flag = value;
        return m_flag;
    }
    bool GetFlag() { return m_flag; }
    bool Open(const std::string& options) {
        m_log.push_back("Open " + options);
        return !options.empty();
    }
    void Close() { m_log.push_back("Close"); }
    bool Fail() { AfxThrowNotSupportedException(); }

protected:
    static constexpr AFX_DISPMAP_ENTRY dispatchEntries[] = {
        DISP_FUNCTION<&External::GetVersion>("SB_GetVersion"),
        DISP_FUNCTION<&External::Open>("SB_Open"),
        DISP_FUNCTION<&External::SetFlag>("SB_SetFlag"),
        DISP_FUNCTION<&External::GetFlag>("SB_GetFlag"),
        DISP_FUNCTION<&External::Close>("SB_Close"),
        DISP_FUNCTION<&External::Fail>("SB_Fail"),
    };
    static constexpr AFX_INTERFACEMAP_ENTRY interfaceEntries[] = {{IID_ITestExternal}};

public:
    static constexpr AFX_DISPMAP dispatchMap{&CCmdTarget::dispatchMap, dispatchEntries};
    const AFX_DISPMAP* GetDispatchMap() const override { return &dispatchMap; }
    static constexpr AFX_INTERFACEMAP interfaceMap{&CCmdTarget::interfaceMap, interfaceEntries};
    const AFX_INTERFACEMAP* GetInterfaceMap() const override { return &interfaceMap; }

private:
    CallLog& m_log;
    bool m_flag = false;
};

using Arguments = std::vector<engine::Variant>;

HRESULT Call(engine::Dispatch& object, std::u16string_view name, const Arguments& arguments,
             engine::Variant* result) {
    return engine::CallMethodByName(object, name, arguments, result);
}

TEST_F(AutomationTest, MethodsAreFoundByNameInAnyCaseWithTheirKinds) {
    CallLog log;
    auto* external = new External(log);
    const std::shared_ptr<engine::Dispatch> dispatch = external->GetIDispatch();
    ASSERT_NE(dispatch, nullptr);

    engine::Variant result;
    EXPECT_EQ(Call(*dispatch, u"sb_getversion", {}, &result), S_OK);
    EXPECT_EQ(result, engine::Variant::String(u"version 5.8.1.4"));
    EXPECT_EQ(Call(*dispatch, u"SB_SetFlag", {engine::Variant::Bool(true)}, &result), S_OK);
    EXPECT_EQ(result, engine::Variant::Bool(true));
    EXPECT_EQ(Call(*dispatch, u"SB_GetFlag", {}, &result), S_OK);
    EXPECT_EQ(result, engine::Variant::Bool(true));
    EXPECT_EQ(Call(*dispatch, u"SB_Close", {}, &result), S_OK);
    EXPECT_TRUE(result.IsEmpty());

    engine::DISPID id = 0;
    EXPECT_EQ(dispatch->GetIDsOfNames(u"SB_NoSuchMethod", 0, &id), DISP_E_UNKNOWNNAME);
    // A method is called, not read as a value.
    ASSERT_EQ(dispatch->GetIDsOfNames(u"SB_GetFlag", 0, &id), S_OK);
    EXPECT_EQ(dispatch->Invoke(id, 0, engine::DISPATCH_PROPERTYGET, {}, &result),
              DISP_E_MEMBERNOTFOUND);
    delete external;
}

TEST_F(AutomationTest, ArgumentsAreConvertedOrTheCallIsRefusedBeforeTheMethodRuns) {
    CallLog log;
    External external(log);
    const std::shared_ptr<engine::Dispatch> dispatch = external.GetIDispatch();
    engine::Variant result;

    // Numbers and the words true/false become booleans; numbers and booleans become text.
    EXPECT_EQ(Call(*dispatch, u"SB_SetFlag", {engine::Variant::Int32(1)}, &result), S_OK);
    EXPECT_EQ(result, engine::Variant::Bool(true));
    EXPECT_EQ(Call(*dispatch, u"SB_SetFlag", {engine::Variant::String(u"false")}, &result), S_OK);
    EXPECT_EQ(result, engine::Variant::Bool(false));
    EXPECT_EQ(Call(*dispatch, u"SB_Open", {engine::Variant::Int32(42)}, &result), S_OK);
    // Text reaches the method in the ANSI code page.
    EXPECT_EQ(Call(*dispatch, u"SB_Open", {engine::Variant::String(u"title='Caf\u00e9'")}, &result),
              S_OK);
    EXPECT_EQ(log, (CallLog{"Open 42", "Open title='Caf\xE9'"}));

    // What does not convert is refused, and the method does not run.
    log.clear();
    EXPECT_EQ(Call(*dispatch, u"SB_SetFlag", {engine::Variant::String(u"maybe")}, &result),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(*dispatch, u"SB_Open", {engine::Variant::Object(dispatch)}, &result),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(Call(*dispatch, u"SB_Open", {}, &result), DISP_E_BADPARAMCOUNT);
    EXPECT_EQ(Call(*dispatch, u"SB_Close", {engine::Variant::Bool(true)}, &result),
              DISP_E_BADPARAMCOUNT);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(external.GetFlag());

    // A method's failure becomes an error for the caller.
    EXPECT_EQ(Call(*dispatch, u"SB_Fail", {}, &result), engine::DISP_E_EXCEPTION);
}

TEST_F(AutomationTest, TheCreatorsReferenceKeepsTheObjectAliveAcrossScriptReferences) {
    CallLog log;
    auto* external = new External(log);
    std::shared_ptr<engine::Dispatch> first = external->GetIDispatch();
    std::shared_ptr<engine::Dispatch> second = external->GetIDispatch();
    EXPECT_EQ(first, second);
    // The page lets go of window.external: the object lives on.
    first.reset();
    second.reset();
    EXPECT_TRUE(log.empty());
    EXPECT_NE(external->GetIDispatch(), nullptr);

    // The creator's release is the last one.
    external->InternalRelease();
    EXPECT_EQ(log, (CallLog{"OnFinalRelease", "deleted"}));
}

TEST_F(AutomationTest, AnInterfaceHeldAfterItsObjectIsDeletedIsDisconnected) {
    CallLog log;
    auto* external = new External(log);
    const std::shared_ptr<engine::Dispatch> held = external->GetIDispatch();
    delete external;
    engine::Variant result;
    engine::DISPID id = 0;
    EXPECT_EQ(held->GetIDsOfNames(u"SB_GetFlag", 0, &id), RPC_E_DISCONNECTED);
    EXPECT_EQ(held->Invoke(1, 0, engine::DISPATCH_METHOD, {}, &result), RPC_E_DISCONNECTED);
}

TEST_F(AutomationTest, TheInterfaceMapAnswersItsIidWithTheDispatchInterface) {
    CallLog log;
    External external(log);
    const std::shared_ptr<engine::Dispatch> dispatch = external.GetIDispatch();
    EXPECT_EQ(external.InternalQueryInterface(IID_ITestExternal), dispatch);
    EXPECT_EQ(external.InternalQueryInterface(IID_IDispatch), dispatch);
    constexpr IID other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(external.InternalQueryInterface(other), nullptr);

    // Without automation there is nothing to reach.
    CCmdTarget plain;
    EXPECT_EQ(plain.GetIDispatch(), nullptr);
}

}  // namespace
}  // namespace zr::test
