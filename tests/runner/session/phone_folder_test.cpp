// Where the phones of `check` are made: the caller's $TMPDIR comes first; without it, memory when
// there is enough of it, else the system's temporary folder.

#include "runner/session/phone_folder.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Sets or clears TMPDIR for one test and puts the old value back.
class TmpdirScope {
public:
    explicit TmpdirScope(const char* value) {
        if (const char* old = std::getenv("TMPDIR")) m_old = old;
        if (value)
            ::setenv("TMPDIR", value, 1);
        else
            ::unsetenv("TMPDIR");
    }
    ~TmpdirScope() {
        if (m_old)
            ::setenv("TMPDIR", m_old->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TmpdirScope(const TmpdirScope&) = delete;
    TmpdirScope& operator=(const TmpdirScope&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(PhoneFolder, ANewPhoneIsMadeUnderTheCallersTmpdir) {
    const fs::path base = fs::path(::testing::TempDir()) / "wf-phone-folder-test";
    fs::remove_all(base);
    fs::create_directories(base);
    const TmpdirScope scope(base.c_str());
    EXPECT_EQ(fs::weakly_canonical(runner::scratch_folder()), fs::weakly_canonical(base));
    const fs::path phone = runner::make_temp_folder();
    ASSERT_FALSE(phone.empty());
    EXPECT_EQ(fs::weakly_canonical(phone.parent_path()), fs::weakly_canonical(base));
    EXPECT_TRUE(fs::is_directory(phone));
    EXPECT_TRUE(fs::is_empty(phone));
    EXPECT_NE(runner::make_temp_folder(), phone) << "each script gets a phone of its own";
    fs::remove_all(base);
}

TEST(PhoneFolder, WithoutTmpdirAPhoneIsMadeWhereItCanBeWritten) {
    const TmpdirScope scope(nullptr);
    const fs::path folder = runner::scratch_folder();
    EXPECT_TRUE(folder == "/dev/shm" || folder == fs::temp_directory_path()) << folder;
    const fs::path phone = runner::make_temp_folder();
    ASSERT_FALSE(phone.empty());
    EXPECT_EQ(phone.parent_path(), folder);
    fs::remove_all(phone);
}

}  // namespace
