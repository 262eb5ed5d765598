#include "lib/AdminCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/LaunchRequest.h"
#include "browser/RequestTime.h"
#include "platform/sim/Desktop.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"

namespace zr::tools {
namespace {

constexpr std::int64_t kNow = 1772875830;  // 07:03:2026 09:30:30 UTC

struct Result {
    int exitCode;
    std::string out;
    std::string err;
};

class AdminCommandsTest : public ::testing::Test {
protected:
    Result Run(std::vector<std::string> arguments, std::int64_t now = kNow) {
        std::ostringstream out;
        std::ostringstream err;
        AdminContext context{out, err, now};
        const int exitCode = RunAdmin(arguments, context);
        return {exitCode, out.str(), err.str()};
    }

    // The first line of a command's output.
    std::string Line(std::vector<std::string> arguments) {
        const Result result = Run(std::move(arguments));
        EXPECT_EQ(result.exitCode, kExitSuccess) << result.err;
        return result.out.substr(0, result.out.find('\n'));
    }

    std::filesystem::path TempFile(const std::string& name) {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("zr-admin-" + std::string(test->name()) + "-" + name);
        m_files.push_back(path);
        return path;
    }

    void TearDown() override {
        for (const auto& path : m_files) {
            std::filesystem::remove(path);
        }
    }

    sim::Desktop m_desktop;
    std::vector<std::filesystem::path> m_files;
};

// --- launch links and files, read back by the browser's own decisions ----------------------------

TEST_F(AdminCommandsTest, EncipheredLinksDecodeToTheSameUrlAndBannerUnderEveryKey) {
    for (int key = 0; key < 10; ++key) {
        const std::string url = "https://exam.example/start?id=" + std::to_string(key);
        const std::string link =
            Line({"link", "--url", url, "--banner", "Unit " + std::to_string(key), "--key",
                  std::to_string(key)});
        const auto request = std::get<LaunchRequest>(DecideProtocolLaunch(link));
        EXPECT_EQ(request.targetUrl, url);
        EXPECT_EQ(request.bannerText, "Unit " + std::to_string(key));
        EXPECT_EQ(request.securityCodeMode, 0u);
    }
}

TEST_F(AdminCommandsTest, UrlFormLinkDecodesWithTheKeyedMode) {
    // Lengths 1 to 3 beyond a multiple of three exercise each padding case of base64url.
    for (const std::string url :
         {"http://a.example/", "http://ab.example/", "http://abc.example/?x=~>"}) {
        const std::string link = Line({"link", "--form", "url", "--url", url});
        EXPECT_EQ(link.find('='), 8u) << "no padding in " << link;
        const auto request = std::get<LaunchRequest>(DecideProtocolLaunch(link));
        EXPECT_EQ(request.targetUrl, url);
        EXPECT_EQ(request.securityCodeMode, 0x800Cu);
    }
}

TEST_F(AdminCommandsTest, LaunchFileRoundTripsThroughFileAndDecode) {
    const std::filesystem::path path = TempFile("launch.arsb");
    ASSERT_EQ(Run({"file", "--url", "https://exam.example/f", "--banner", "File", "--key", "5",
                   "-o", path.string()})
                  .exitCode,
              kExitSuccess);
    const Result decoded = Run({"decode", path.string()});
    ASSERT_EQ(decoded.exitCode, kExitSuccess) << decoded.out;
    const nlohmann::json json = nlohmann::json::parse(decoded.out);
    EXPECT_EQ(json["targetUrl"], "https://exam.example/f");
    EXPECT_EQ(json["bannerText"], "File");
    EXPECT_EQ(json["securityCodeMode"], 0);
    EXPECT_EQ(json["fromLaunchFile"], true);

    // The content printed without -o is what the browser's file decision reads.
    const std::string content = Run({"file", "--url", "https://exam.example/f"}).out;
    const auto request = std::get<LaunchRequest>(*DecideLaunchFileContent(content));
    EXPECT_EQ(request.targetUrl, "https://exam.example/f");
}

TEST_F(AdminCommandsTest, DecodeReportsTheLinkAsJsonOrWhyItIsRefused) {
    const std::string link = Line({"link", "--url", "https://exam.example/", "--banner", "B"});
    const nlohmann::json json = nlohmann::json::parse(Run({"decode", link}).out);
    EXPECT_EQ(json["targetUrl"], "https://exam.example/");
    EXPECT_EQ(json["fromLaunchFile"], false);

    const Result shortLink = Run({"decode", "arsb:01"});
    EXPECT_EQ(shortLink.exitCode, kExitRefused);
    EXPECT_NE(shortLink.out.find("refused: "), std::string::npos);
    EXPECT_NE(shortLink.out.find(*resources::FindString(resources::IDS_LAUNCH_REFUSED)),
              std::string::npos);

    const Result silent = Run({"decode", "arsb:url=YQ"});
    EXPECT_EQ(silent.exitCode, kExitRefused);
    EXPECT_NE(silent.out.find("message box: none"), std::string::npos);

    const Result missingFile = Run({"decode", TempFile("absent.arsb").string()});
    EXPECT_EQ(missingFile.exitCode, kExitRefused);
}

// --- security codes and their verification
// --------------------------------------------------------

class VerifyTest : public AdminCommandsTest {
protected:
    static constexpr const char* kUrl = "https://exam.example/q/1?a=b";
    static constexpr const char* kSuffix = "Ardentis Zeruru version 1.0.0.0; MSIE 11.0";

    std::string Code(const std::string& time, std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments = {
            "code", "--url", kUrl, "--engine-version", "11.0", "--suffix", kSuffix, "--time", time};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return Line(arguments);
    }

    std::string Headers(const std::string& time, const std::string& code) {
        const std::filesystem::path path = TempFile(std::to_string(m_files.size()) + ".txt");
        std::ofstream(path) << "POST /q/1?a=b HTTP/1.1\r\n"
                            << "user-agent: " << kSuffix << "\r\n"
                            << "MSIE-Version: 11.0\r\n"
                            << "Request-Time: " << time << "\r\n"
                            << "Content-Type: application/x-www-form-urlencoded\r\n"
                            << "ASB-SecurityCode: " << code << "\r\n\r\n";
        return path.string();
    }

    Result Verify(const std::string& url, const std::string& headers) {
        return Run({"verify", "--url", url, "--headers", headers});
    }
};

TEST_F(VerifyTest, AcceptsBothFormsComputedByCode) {
    const std::string time = FormatRequestTime(kNow);
    const std::string keyed = Code(time);
    const std::string salted = Code(time, {"--mode", "md5", "--salts", "3,8"});
    EXPECT_EQ(keyed.size(), 64u);
    ASSERT_EQ(salted.size(), 34u);
    EXPECT_EQ(salted.front(), '3');
    EXPECT_EQ(salted.back(), '8');
    EXPECT_EQ(Verify(kUrl, Headers(time, keyed)).out, "OK\n");
    EXPECT_EQ(Verify(kUrl, Headers(time, salted)).out, "OK\n");
    const std::string drawn = Code(time, {"--mode", "md5"});  // seed 1 draws 1 and 7
    EXPECT_EQ(drawn.front(), '1');
    EXPECT_EQ(drawn.back(), '7');
    EXPECT_EQ(Verify(kUrl, Headers(time, drawn)).exitCode, kExitSuccess);
}

TEST_F(VerifyTest, RejectsATamperedUrlTimeOrCode) {
    const std::string time = FormatRequestTime(kNow);
    const std::string code = Code(time);
    const std::string headers = Headers(time, code);
    EXPECT_EQ(Verify("https://exam.example/q/2?a=b", headers).exitCode, kExitRefused);
    EXPECT_EQ(Verify("https://other.example/q/1?a=b", headers).exitCode, kExitRefused);

    const std::string otherMinute = FormatRequestTime(kNow - 60);
    EXPECT_EQ(Verify(kUrl, Headers(otherMinute, code)).exitCode, kExitRefused);

    std::string flipped = code;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    EXPECT_EQ(Verify(kUrl, Headers(time, flipped)).exitCode, kExitRefused);

    std::string salted = Code(time, {"--mode", "md5", "--salts", "3,8"});
    salted.back() = '9';  // another salt index than the code was made with
    EXPECT_EQ(Verify(kUrl, Headers(time, salted)).exitCode, kExitRefused);
}

TEST_F(VerifyTest, RejectsOldFutureAndMalformedTimes) {
    constexpr std::int64_t kTenMinutes = 600;
    const std::string old = FormatRequestTime(kNow - kTenMinutes);
    Result result = Verify(kUrl, Headers(old, Code(old)));
    EXPECT_EQ(result.exitCode, kExitRefused);
    EXPECT_NE(result.out.find("minutes old"), std::string::npos) << result.out;
    EXPECT_EQ(
        Run({"verify", "--url", kUrl, "--headers", Headers(old, Code(old)), "--max-age", "15"})
            .exitCode,
        kExitSuccess);

    const std::string future = FormatRequestTime(kNow + kTenMinutes);
    EXPECT_EQ(Verify(kUrl, Headers(future, Code(future))).exitCode, kExitRefused);

    result = Verify(kUrl, Headers("7:3:2026:9:30", Code(FormatRequestTime(kNow))));
    EXPECT_EQ(result.exitCode, kExitRefused);
    EXPECT_NE(result.out.find("Request-Time"), std::string::npos) << result.out;
}

TEST_F(VerifyTest, RejectsMissingDuplicatedAndWrongHeaders) {
    const std::string time = FormatRequestTime(kNow);
    const std::string code = Code(time);
    const std::string good = Headers(time, code);
    std::stringstream text;
    text << std::ifstream(good).rdbuf();
    const std::string block = text.str();

    const auto verifyText = [&](const std::string& content) {
        const std::filesystem::path path = TempFile(std::to_string(m_files.size()) + ".txt");
        std::ofstream(path) << content;
        return Verify(kUrl, path.string());
    };
    const std::string withoutVersion = std::string(block).erase(
        block.find("MSIE-Version"), block.find("Request-Time") - block.find("MSIE-Version"));
    Result result = verifyText(withoutVersion);
    EXPECT_NE(result.out.find("MSIE-Version header is missing"), std::string::npos) << result.out;
    result = verifyText(block + "asb-securitycode: " + code + "\r\n");
    EXPECT_NE(result.out.find("comes twice"), std::string::npos) << result.out;
    std::string multipart = block;
    multipart.replace(multipart.find("application/x-www"), 33, "multipart/form-data");
    EXPECT_EQ(verifyText(multipart).exitCode, kExitRefused);
    // A multipart post keeps its own type; the form line beside it is what counts.
    result = verifyText("Content-Type: multipart/form-data; boundary=x\r\n" + block);
    EXPECT_EQ(result.exitCode, 0) << result.out;
    result = verifyText(std::string(block).replace(block.find(code), code.size(), "12345"));
    EXPECT_NE(result.out.find("neither form"), std::string::npos) << result.out;
}

// --- scramble
// --------------------------------------------------------------------------------------

TEST_F(AdminCommandsTest, ScrambleAndUnscrambleRoundTrip) {
    EXPECT_EQ(Line({"scramble", "notepad.exe"}), "nK%3C50%25Cic0W");
    EXPECT_EQ(Line({"unscramble", "nK%3C50%25Cic0W"}), "notepad.exe");
    EXPECT_EQ(Line({"unscramble", Line({"scramble", "--", "-dash.exe"})}), "-dash.exe");
}

// --- bad input: a message and exit code 2; --help everywhere
// ---------------------------------------

TEST_F(AdminCommandsTest, BadInputIsAClearMessageAndExitCodeTwo) {
    const std::vector<std::vector<std::string>> commands = {
        {},
        {"launch"},
        {"link"},
        {"link", "--url"},
        {"link", "--url", "not a url"},
        {"link", "--url", "http://a.example/", "--key", "10"},
        {"link", "--url", "http://a.example/", "--key", "1x"},
        {"link", "--url", "http://a.example/", "--banner", std::string(201, 'b')},
        {"link", "--url", "http://a.example/", "--url", "http://b.example/"},
        {"link", "--form", "url", "--url", "http://a.example/", "--key", "1"},
        {"link", "--form", "plain", "--url", "http://a.example/"},
        {"file", "--url", "http://a.example/", "-o", "/nonexistent-folder/x/launch.arsb"},
        {"decode"},
        {"decode", "a", "b"},
        {"code", "--url", "http://a.example/", "--engine-version", "11", "--suffix", "S"},
        {"code", "--url", "u", "--engine-version", "11", "--suffix", "S", "--time", "now"},
        {"code", "--url", "u", "--engine-version", "11", "--suffix", "S", "--time",
         "07:03:2026:09:30", "--mode", "md5", "--salts", "4,4"},
        {"code", "--url", "u", "--engine-version", "11", "--suffix", "S", "--time",
         "07:03:2026:09:30", "--salts", "1,2"},
        {"verify", "--url", "http://a.example/", "--headers", "/nonexistent-folder/h.txt"},
        {"verify", "--url", "http://a.example/", "--headers", "x", "--max-age", "-1"},
        {"scramble", "abc"},
        {"scramble", "--bogus"},
        {"unscramble"},
        {"serve"},
        {"serve", "--upgrade-delay", "7"},
        {"serve", "--upgrade-installer", "/nonexistent-folder/setup.exe"},
        {"serve", "--pages", "/nonexistent-folder", "--upgrade-delay", "7"},
        {"serve", "--pages", "/nonexistent-folder", "--banner", "Unit 1"},
        {"serve", "--pages", "pages", "--launch", "/start.htm", "--banner", std::string(201, 'b')},
    };
    for (const auto& command : commands) {
        const Result result = Run(command);
        std::string shown;
        for (const auto& part : command) {
            shown += part + " ";
        }
        EXPECT_EQ(result.exitCode, kExitUsage) << shown;
        EXPECT_FALSE(result.err.empty()) << shown;
    }
}

TEST_F(AdminCommandsTest, EveryCommandHasHelp) {
    for (const char* command :
         {"link", "file", "decode", "code", "verify", "scramble", "unscramble", "serve"}) {
        const Result result = Run({command, "--help"});
        EXPECT_EQ(result.exitCode, kExitSuccess) << command;
        EXPECT_EQ(result.out.rfind(std::string("usage: zeruru-admin ") + command, 0), 0u)
            << result.out;
    }
    EXPECT_EQ(Run({"--help"}).exitCode, kExitSuccess);
}

}  // namespace
}  // namespace zr::tools
