#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace rilo::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device rd;
    const fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const fs::path p = base / ("rilo-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        std::error_code ec;
        if (fs::create_directory(p, ec)) {
            path_ = p.u8string();
            return;
        }
    }
    ADD_FAILURE() << "cannot create a temporary directory under " << base;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(fs::u8path(path_), ec);
}

std::string TempDir::File(const std::string& name) const {
    return (fs::u8path(path_) / fs::u8path(name)).u8string();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(fs::u8path(File(name)), std::ios::binary);
    out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
    std::ifstream in(fs::u8path(File(name)), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

MainDatabaseFixture::MainDatabaseFixture() : path_(dir_.File("RiloCalendar.dll")) {
    EXPECT_TRUE(OpenDatabase(path_));
    EXPECT_EQ(UpgradeSchema(), 1);
}

MainDatabaseFixture::~MainDatabaseFixture() { CloseDatabase(); }

}  // namespace rilo::test
