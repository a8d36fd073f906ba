// Control, template, string and bitmap identifiers of the plug-in's resources.
#pragma once
