// Where a path given to load or save lives on this machine.
#pragma once
#include <string>
#include <string_view>

namespace kv::xml {

// Host path of a Windows path; empty for one that cannot be mapped.
std::string HostPathOf(std::u16string_view path);

}  // namespace kv::xml
