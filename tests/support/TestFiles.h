// Scratch directories and database files for tests; removed when the fixture ends.
#pragma once

#include <string>

#include "store/Database.h"

namespace rilo::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const;  // path of a file inside (UTF-8)
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string path_;
};

// Opens the program's main connection on a new database file that holds the delivered
// schema and settings row (as a fresh installation has), and closes it at the end.
class MainDatabaseFixture {
public:
    MainDatabaseFixture();
    ~MainDatabaseFixture();
    const std::string& path() const { return path_; }
    TempDir& dir() { return dir_; }

private:
    TempDir dir_;
    std::string path_;
};

}  // namespace rilo::test
