// Start-up registration under Wine's registry: the Run value's life cycle, its exact data and
// type, long paths kept whole, and failures reported.

#include "host/platform/win32/run_registry_value.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tocko::host::win32 {
namespace {

struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};

StoredValue readRunValue() {
    StoredValue value;
    DWORD size = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, RunRegistryValue::kRunKey, RunRegistryValue::kValueName,
                     RRF_RT_ANY | RRF_NOEXPAND, &value.type, nullptr, &size) != ERROR_SUCCESS)
        return {};
    value.bytes.resize(size);
    RegGetValueW(HKEY_CURRENT_USER, RunRegistryValue::kRunKey, RunRegistryValue::kValueName,
                 RRF_RT_ANY | RRF_NOEXPAND, &value.type, value.bytes.data(), &size);
    return value;
}

std::wstring textOf(const StoredValue& value) {
    return std::wstring(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / sizeof(wchar_t));
}

class RunRegistryValueTest : public ::testing::Test {
protected:
    void SetUp() override { RunRegistryValue(L"").setRegistered(false); }
    void TearDown() override { RunRegistryValue(L"").setRegistered(false); }
};

TEST_F(RunRegistryValueTest, SetQueryUnsetTwice) {
    RunRegistryValue registration(L"C:\\Program Files\\Tocko\\tocko_tap.exe");
    EXPECT_FALSE(registration.isRegistered());
    ASSERT_TRUE(registration.setRegistered(true));
    EXPECT_TRUE(registration.isRegistered());

    const StoredValue stored = readRunValue();
    EXPECT_EQ(stored.type, static_cast<DWORD>(REG_SZ));
    const std::wstring expected = L"\"C:\\Program Files\\Tocko\\tocko_tap.exe\" --background";
    ASSERT_EQ(stored.bytes.size(), (expected.size() + 1) * sizeof(wchar_t)) << "length counts the terminator";
    EXPECT_EQ(textOf(stored), expected + L'\0');

    EXPECT_TRUE(registration.setRegistered(false));
    EXPECT_FALSE(registration.isRegistered());
    EXPECT_TRUE(registration.setRegistered(false)) << "removing a missing value succeeds";
}

TEST_F(RunRegistryValueTest, ValueLeftByAnOlderLocationStillReadsAsRegistered) {
    ASSERT_TRUE(RunRegistryValue(L"D:\\old\\tocko_tap.exe").setRegistered(true));
    EXPECT_TRUE(RunRegistryValue(L"C:\\new\\tocko_tap.exe").isRegistered());
}

TEST_F(RunRegistryValueTest, PathsBeyondTheClassicLimitAreStoredWhole) {
    std::wstring path = L"C:\\";
    while (path.size() < 400) path += L"a very long folder name\\";
    path += L"tocko_tap.exe";
    ASSERT_TRUE(RunRegistryValue(path).setRegistered(true));
    EXPECT_EQ(textOf(readRunValue()), L"\"" + path + L"\" --background" + L'\0');
}

TEST_F(RunRegistryValueTest, TheRunningExecutablesPathIsFullAndAbsolute) {
    const std::wstring path = currentExecutablePath();
    ASSERT_GT(path.size(), 3u);
    EXPECT_EQ(path.substr(1, 2), L":\\");
    EXPECT_EQ(path.substr(path.size() - 23), L"win32_backend_tests.exe");
}

TEST_F(RunRegistryValueTest, AKeyThatCannotBeOpenedReadsAsNotRegisteredAndCannotBeWritten) {
    const HKEY invalidRoot = reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(0x12345678));
    RunRegistryValue unreachable(L"C:\\tocko_tap.exe", invalidRoot);
    EXPECT_FALSE(unreachable.isRegistered());
    EXPECT_FALSE(unreachable.setRegistered(true));
    EXPECT_FALSE(unreachable.setRegistered(false));
}

}  // namespace
}  // namespace tocko::host::win32
