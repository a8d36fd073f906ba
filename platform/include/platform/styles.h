// Window, dialog and control style constants, shared by the code and the .rc scripts.
// Only #define lines: windres reads this file.
#pragma once
