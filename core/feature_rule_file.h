// The model's XML description: the file named by the current option of the printer
// description's feature "KVXMLFileUsed", in the driver's directory, loaded into the
// plug-in object's rule engine.
#pragma once
#include "platform/base.h"

class COemUIPlugin;

// With a kept option tree: clears the engine's loaded flag and loads the model file; TRUE
// when the description is loaded. A missing or unusable file leaves the engine unloaded
// and the tabs work without macros.
BOOL LoadFeatureRuleFile(COemUIPlugin* pPlugin);
