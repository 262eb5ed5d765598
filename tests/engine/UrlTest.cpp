#include "engine/sim/Url.h"

#include <gtest/gtest.h>

namespace zr::engine::sim {
namespace {

TEST(Url, ResolvesReferencesAsPagesResolveTheirLinks) {
    const Url base = *Url::Parse("http://a.test/b/c/d;p?q");
    // The normal and abnormal examples of RFC 3986, section 5.4.
    const std::pair<const char*, const char*> cases[] = {
        {"g", "http://a.test/b/c/g"},
        {"./g", "http://a.test/b/c/g"},
        {"g/", "http://a.test/b/c/g/"},
        {"/g", "http://a.test/g"},
        {"//g.test", "http://g.test/"},
        {"?y", "http://a.test/b/c/d;p?y"},
        {"g?y", "http://a.test/b/c/g?y"},
        {"#s", "http://a.test/b/c/d;p?q#s"},
        {"g#s", "http://a.test/b/c/g#s"},
        {"", "http://a.test/b/c/d;p?q"},
        {".", "http://a.test/b/c/"},
        {"..", "http://a.test/b/"},
        {"../g", "http://a.test/b/g"},
        {"../..", "http://a.test/"},
        {"../../../g", "http://a.test/g"},
        {"/./g", "http://a.test/g"},
        {"g.", "http://a.test/b/c/g."},
        {"./../g", "http://a.test/b/g"},
        {"g;x=1/../y", "http://a.test/b/c/y"},
        {"https://other.test:8443/x", "https://other.test:8443/x"},
    };
    for (const auto& [reference, expected] : cases) {
        auto resolved = base.Resolve(reference);
        ASSERT_TRUE(resolved.has_value()) << reference;
        EXPECT_EQ(resolved->ToString(), expected) << reference;
    }
}

TEST(Url, SplitsHostPortPathAndQuery) {
    auto url = Url::Parse("HTTP://Exam.Test:8080/a/b.htm?x=1&y=2#top");
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme(), "http");
    EXPECT_EQ(url->host(), "exam.test");
    EXPECT_EQ(url->port(), 8080);
    EXPECT_EQ(url->pathAndQuery(), "/a/b.htm?x=1&y=2");
    EXPECT_EQ(url->fragment(), "top");
    EXPECT_EQ(url->WithoutFragment(), "http://exam.test:8080/a/b.htm?x=1&y=2");
    EXPECT_EQ(Url::Parse("http://exam.test")->ToString(), "http://exam.test/");
    EXPECT_EQ(Url::Parse("http://exam.test")->port(), 80);
    EXPECT_TRUE(Url::Parse("http://127.0.0.5:9/")->IsLoopback());
    EXPECT_TRUE(Url::Parse("http://localhost:8080/")->IsLoopback());
    EXPECT_FALSE(Url::Parse("http://127.example/")->IsLoopback());
    EXPECT_FALSE(Url::Parse("http://127.0.0.1.example/")->IsLoopback());
    EXPECT_FALSE(Url::Parse("http://10.0.0.1/")->IsLoopback());
}

TEST(Url, RefusesWhatIsNotAnAbsoluteAddress) {
    EXPECT_FALSE(Url::Parse("relative/path.htm").has_value());
    EXPECT_FALSE(Url::Parse("http://exam.test:99999/").has_value());
    EXPECT_FALSE(Url::Parse("http://exam.test:8o/").has_value());
    EXPECT_FALSE(Url::Parse("http:///no-host").has_value());
    EXPECT_FALSE(Url::Parse("1http://x/").has_value());
}

TEST(Url, KeepsOpaqueAddressesWhole) {
    auto script = Url::Parse("javascript:go('a?b#c')");
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->path(), "go('a?b#c')");
    EXPECT_FALSE(script->hasFragment());
    EXPECT_EQ(Url::Parse("mailto:someone@exam.test?subject=x")->ToString(),
              "mailto:someone@exam.test?subject=x");
    // An opaque address is no base, except for a fragment.
    const Url blank = *Url::Parse("about:blank");
    EXPECT_FALSE(blank.Resolve("page.htm").has_value());
    EXPECT_EQ(blank.Resolve("#x")->ToString(), "about:blank#x");
}

}  // namespace
}  // namespace zr::engine::sim
