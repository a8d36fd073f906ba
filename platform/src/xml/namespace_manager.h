/*
 * Declares the function that creates a namespace manager and returns the requested interface.
 */
#pragma once
#include "platform/msxml.h"

namespace kv::xml {

HRESULT CreateNamespaceManager(REFIID riid, void** out);

}  // namespace kv::xml
