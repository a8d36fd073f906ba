// Value access shared by the W and A functions and RegGetValue.
#pragma once
#include "registry_handles.h"

namespace kv::reg {

// Each runs under Guarded() and checks the handle's rights.
LONG ReadValue(Store& store, HKEY key, std::u16string_view name, ValueRow& out);
LONG ReadValueAt(Store& store, HKEY key, DWORD index, ValueRow& out);
LONG WriteValue(Store& store, HKEY key, std::u16string_view name, DWORD type, const void* data, size_t size);
LONG RemoveValue(Store& store, HKEY key, std::u16string_view name);

inline bool IsStringType(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

}  // namespace kv::reg
