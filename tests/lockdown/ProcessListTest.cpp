#include "lockdown/ProcessList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/sim/Machine.h"
#include "support/DesktopTest.h"

namespace zr::test {
namespace {

using Names = std::vector<std::string>;

TEST(SortRemovingDuplicatesTest, SortsIgnoringCaseAndKeepsEachNameOnce) {
    struct Row {
        Names names;
        Names sorted;
    };
    const Row rows[] = {
        {{}, {}},
        {{"b.exe", "a.exe", "a.exe"}, {"a.exe", "b.exe"}},
        {{"a.exe", "a.exe", "a.exe", "a.exe"}, {"a.exe"}},
        {{"c.exe", "a.exe", "c.exe", "b.exe", "a.exe"}, {"a.exe", "b.exe", "c.exe"}},
        {{"Zoom.exe", "zoom.exe", "alpha.exe"}, {"alpha.exe", "Zoom.exe"}},
        {{"e", "d", "c", "b", "a", "e", "d"}, {"a", "b", "c", "d", "e"}},
    };
    for (const Row& row : rows) {
        Names names = row.names;
        SortRemovingDuplicates(names);
        EXPECT_EQ(names, row.sorted);
    }
}

class ProcessListTest : public DesktopTest {
protected:
    sim::Machine& machine() { return desktop().machine(); }
    DWORD Start(const char* imagePath, DWORD session) {
        return machine().processes().Start({0, sim::kExplorerProcessId, imagePath, session, 1, 0});
    }
};

TEST_F(ProcessListTest, TheLocalListIsSortedLowerCaseAndHasEachNameOnce) {
    Start("C:\\Apps\\AnyDesk.exe", 1);
    Start("C:\\Apps\\AnyDesk.exe", 7);
    const Names names = ListLocalProcesses();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
    EXPECT_EQ(std::count(names.begin(), names.end(), "svchost.exe"), 1);  // two are running
    EXPECT_EQ(std::count(names.begin(), names.end(), "anydesk.exe"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "outlook.exe"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "zeruru.exe"), 1);
}

TEST_F(ProcessListTest, AFailedSnapshotGivesAnEmptyList) {
    machine().facts().snapshotFailure = ERROR_ACCESS_DENIED;
    EXPECT_TRUE(ListLocalProcesses().empty());
}

TEST_F(ProcessListTest, TheSessionListKeepsOrderAndRepeatsButOnlyThisSession) {
    const DWORD first = Start("C:\\Apps\\TeamViewer.exe", 300);
    Start("C:\\Apps\\other.exe", 301);
    const DWORD second = Start("C:\\Apps\\TeamViewer.exe", 300);
    Start("C:\\Apps\\Viewer.exe", 300);
    ASSERT_LT(first, second);
    const Names names = ListSessionProcesses(300);
    EXPECT_EQ(names, (Names{"teamviewer.exe", "teamviewer.exe", "viewer.exe"}));
    EXPECT_TRUE(ListSessionProcesses(999).empty());
    EXPECT_EQ(machine().sessionMemory().Count(), 0u);
}

}  // namespace
}  // namespace zr::test
