#pragma once
// A host call: one call of a public method of the host activity by name with 0 to 3 strings, no
// result, never waiting for an answer. Every failure (no host, a missing method, a failing method)
// is caught here; the caller only learns whether the call went through, and logs as it must.

#include <string>
#include <vector>

namespace channel_ads {

bool host_call(const std::string& method, const std::vector<std::string>& args = {});

}  // namespace channel_ads
