#pragma once
// The commit of the source tree the program was built from, baked in at build time
// (build_commit.cmake): git's short name of it, with "-modified" when tracked files differed from
// it; "" when the build had no git history to ask.

namespace runner {

const char* build_commit_text();

}  // namespace runner
