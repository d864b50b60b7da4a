#pragma once
// What `expect file` parses into: a file of the phone's persistent folder and what it must be.

#include <string>

namespace runner::expectations {

// `file NAME exists|absent | file NAME size == N | file NAME sha256 == HEX`; NAME lies inside the
// persistent folder.
struct File {
    enum class Check { Exists, Absent, Size, Sha256 };
    std::string name;
    Check check = Check::Exists;
    long long size = 0;
    std::string sha256;  // 64 lower-case hex digits
};

}  // namespace runner::expectations
