/*
 * Runs ReadSettings over a table of config.ini contents, one test instance per row. A row holds
 * the bytes to store, or nothing for a missing file, and the settings expected from them. The test
 * body writes the file into a fresh temporary folder, reads it once and compares field by field.
 * The expected values come from small helpers that start from the struct's defaults or from
 * ProxyOn and change what the row needs.
 */
#include "core/config/config_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "restricted_run.h"
#include "support/temp_dir.h"

namespace velotrap {
namespace {

using testing::TempDir;
using testing::WriteFile;

// The defaults are also the expected result for a missing or empty file. With the proxy off the
// port is 0, not 8080, and host and credentials are empty even when the file stores others.
struct Expected {
    bool useProxy = false;
    bool checkAtStartup = true;
    bool basicAuthentication = false;
    std::string host;
    std::int32_t port = 0;
    std::string userName;
    std::string password;
    std::optional<std::string> updateUrl;
};

struct ReadCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::optional<std::string> file;  // nothing: no config.ini at all
    Expected expected;
};

// The proxy switched on with nothing else stored.
Expected ProxyOn() {
    Expected expected;
    expected.useProxy = true;
    // Basic authentication has no key of its own in these files; it is expected on whenever the
    // proxy is.
    expected.basicAuthentication = true;
    expected.port = 8080;
    return expected;
}

// A port that parses is kept without a range check: 0, -1 and 70000 come through unchanged. Text
// that is no integer, such as "3128x", gives 8080.
Expected WithPort(std::int32_t port) {
    Expected expected = ProxyOn();
    expected.port = port;
    return expected;
}

Expected CheckUpdateOff() {
    Expected expected;
    expected.checkAtStartup = false;
    return expected;
}

Expected FullProxy() {
    Expected expected = ProxyOn();
    expected.host = "proxy.example";
    expected.port = 3128;
    expected.userName = "\xc8\xe2\xe0\xed";  // "Иван" in code page 1251
    expected.password = "plain secret";
    return expected;
}

// Takes the base by value, so a row can add the URL to whatever else it expects; here it is added
// to the proxy-off defaults.
Expected WithUpdateUrl(Expected expected, const char* url) {
    expected.updateUrl = url;
    return expected;
}

// Switches the proxy on, because with it off the port would read as 0 whatever the file says.
std::string PortFile(const std::string& port) {
    return "[common]\r\nuseproxy=1\r\n[internet]\r\nport=" + port + "\r\n";
}

// The password has no marker in front, so it is expected back exactly as stored, although there is
// no key.
const char* const kFullProxyFile =
    "[common]\r\nuseproxy=1\r\n[internet]\r\nproxy=proxy.example\r\nport=3128\r\n"
    "username=\xc8\xe2\xe0\xed\r\npass=plain secret\r\n";

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadConfig : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadConfig, GivesTheValues) {
    const ReadCase& c = GetParam();
    const TempDir folder;
    if (c.file) {
        WriteFile(folder / "config.ini", *c.file);
    }
    // "no.key" is never created. A password stored behind the {velotrap-1} marker therefore reads
    // as empty, and the other settings still come through.
    const Settings config = ReadSettings(folder.path(), folder / "no.key");
    const Expected& e = c.expected;
    EXPECT_EQ(config.useProxy, e.useProxy);
    EXPECT_EQ(config.checkAtStartup, e.checkAtStartup);
    EXPECT_EQ(config.proxy.basicAuthentication, e.basicAuthentication);
    EXPECT_EQ(config.proxy.host, e.host);
    EXPECT_EQ(config.proxy.port, e.port);
    EXPECT_EQ(config.proxy.userName, e.userName);
    EXPECT_EQ(config.proxy.password, e.password);
    EXPECT_EQ(config.updateUrl, e.updateUrl);
}

// Flags are read as numbers: 2 and -1 switch the proxy on, "$0" switches the update check off, and
// "true", "false" or an empty value leave the default. Both hexadecimal port rows spell 8080,
// which equals the fallback.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadConfig,
    ::testing::Values(
        ReadCase{"NoFile", std::nullopt, {}}, ReadCase{"EmptyFile", "", {}},
        ReadCase{"CheckUpdate0", "[common]\ncheckupdate=0\n", CheckUpdateOff()},
        ReadCase{"CheckUpdateFalseStaysOn", "[common]\ncheckupdate=false\n", {}},
        ReadCase{"CheckUpdateEmptyStaysOn", "[common]\ncheckupdate=\n", {}},
        ReadCase{"CheckUpdateInOtherCase", "[COMMON]\nCheckUpdate=0\n", CheckUpdateOff()},
        ReadCase{"CheckUpdateHex0", "[common]\ncheckupdate=$0\n", CheckUpdateOff()},
        ReadCase{"UseProxy2", "[common]\nuseproxy=2\n", ProxyOn()},
        ReadCase{"UseProxyMinus1", "[common]\nuseproxy=-1\n", ProxyOn()},
        ReadCase{"UseProxyTrueStaysOff", "[common]\nuseproxy=true\n", {}},
        ReadCase{"UseProxyEmptyStaysOff", "[common]\nuseproxy=\n", {}},
        ReadCase{"UseProxyInWrongSection", "[internet]\nuseproxy=1\n", {}},
        ReadCase{"MissingInternetSection", "[common]\nuseproxy=1\n", ProxyOn()},
        ReadCase{"PortAbc", PortFile("abc"), WithPort(8080)},
        ReadCase{"PortEmpty", PortFile(""), WithPort(8080)},
        ReadCase{"Port0x1F90", PortFile("0x1F90"), WithPort(8080)},
        ReadCase{"PortDollar1F90", PortFile("$1F90"), WithPort(8080)},
        ReadCase{"PortLeadingBlank", PortFile(" 3128"), WithPort(3128)},
        ReadCase{"PortTrailingBlank", PortFile("3128 "), WithPort(3128)},
        ReadCase{"Port3128x", PortFile("3128x"), WithPort(8080)},
        ReadCase{"Port0", PortFile("0"), WithPort(0)},
        ReadCase{"PortNegative", PortFile("-1"), WithPort(-1)},
        ReadCase{"PortAbove65535", PortFile("70000"), WithPort(70000)},
        ReadCase{"FullProxy", kFullProxyFile, FullProxy()},
        ReadCase{"FullProxyInOtherCase",
                 "[Common]\nUseProxy=1\n[INTERNET]\nProxy = proxy.example \nPORT=3128\n"
                 "UserName=\xc8\xe2\xe0\xed\nPass=plain secret\n",
                 FullProxy()},
        ReadCase{"ProxyOffIgnoresStoredValues",
                 "[common]\nuseproxy=0\n[internet]\nproxy=proxy.example\nport=3128\n"
                 "username=u\npass=p\n",
                 {}},
        ReadCase{"ProxyOnWithEmptyHost",
                 "[common]\nuseproxy=1\n[internet]\nproxy=\nusername=u\npass=p\n",
                 [] {
                     // An empty host does not switch the proxy off: the credentials are still read
                     // and the missing port becomes 8080.
                     Expected e = ProxyOn();
                     e.userName = "u";
                     e.password = "p";
                     return e;
                 }()},
        ReadCase{"UpdateUrlWhateverTheProxy",
                 "[internet]\nupdateurl=http://127.0.0.1:8000/update.txt\n",
                 WithUpdateUrl({}, "http://127.0.0.1:8000/update.txt")},
        ReadCase{"EmptyUpdateUrlIsNone", "[internet]\nupdateurl=\n", {}},
        ReadCase{"UndecryptablePasswordIsEmpty",
                 "[common]\nuseproxy=1\n[internet]\npass={velotrap-1}AAAA\n", ProxyOn()}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace velotrap
