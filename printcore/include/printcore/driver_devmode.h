// The core driver's device modes: the public DEVMODEW, then the core driver's own private
// part (its signature and the document's option selections), then each plug-in's private
// part in the order the plug-ins are bound; dmDriverExtra counts both private parts.
//
// What the public fields stand for is read and written here too: paper size and form
// name, orientation, paper source, duplex, colour, resolution, copies, collate, media type,
// scale, TrueType and ICM choices map to the standard features and the core driver's own
// document values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/devmode.h"
#include "platform/oemdata.h"
#include "printcore/description.h"
#include "printcore/settings.h"

namespace kv::printcore {

// The four bytes "UDRV".
inline constexpr DWORD kCoreDevmodeSignature = 'U' | ('D' << 8) | ('R' << 16) | (static_cast<DWORD>('V') << 24);
inline constexpr WORD kCoreDevmodeVersion = 0x0100;
// dmDriverVersion of the device modes the core driver makes (DC_DRIVER).
inline constexpr WORD kCoreDriverVersion = 0x0600;

#pragma pack(push, 1)
// The fixed start of the core driver's private part. The selections follow it: a 16-bit
// count and one 16-bit option index per document feature, in description order. The part
// is padded to a multiple of four bytes.
struct CoreDevmodeHeader {
  DWORD dwSignature;
  WORD wVersion;
  WORD wSize;  // the whole part, selections and padding included
  // Document values that have no public field (option positions of the core driver's items).
  WORD wPagesPerSheet;
  WORD wPageOrder;
  WORD wAdvancedPrinting;
  WORD wHalftoning;
  WORD wPrintOptimizations;
  WORD wReserved;
};
#pragma pack(pop)
static_assert(sizeof(CoreDevmodeHeader) == 20 && offsetof(CoreDevmodeHeader, wVersion) == 4 &&
                  offsetof(CoreDevmodeHeader, wSize) == 6 && offsetof(CoreDevmodeHeader, wPagesPerSheet) == 8 &&
                  offsetof(CoreDevmodeHeader, wPrintOptimizations) == 16,
              "CoreDevmodeHeader layout");

// The size of the core driver's private part for a description.
size_t CorePartSize(const PrinterDescription& desc);

// The smallest public part the core driver reads: the fields up to dmCollate.
inline constexpr size_t kMinPublicSize = offsetof(DEVMODEW, dmFormName);

// Where the parts of a device mode lie, checked against the bytes that are there.
struct DevmodeParts {
  size_t publicSize = 0;    // dmSize
  size_t driverExtra = 0;   // dmDriverExtra
  const CoreDevmodeHeader* core = nullptr;  // null when the core part is missing or foreign
  size_t coreSize = 0;
  // The plug-in parts after the core part, each beginning with an OEM_DMEXTRAHEADER.
  struct Block {
    size_t offset = 0;  // from the start of the device mode
    size_t size = 0;
    DWORD signature = 0;
    DWORD version = 0;
  };
  std::vector<Block> blocks;
};

// Checks an incoming device mode: the public part must be at least kMinPublicSize and the
// private parts must fit in `available` bytes (when known; SIZE_MAX trusts dmSize and
// dmDriverExtra). A private area that is not the core driver's is ignored. False for a
// device mode that cannot be read at all.
bool SplitDevmode(const DEVMODEW* dm, size_t available, DevmodeParts& parts, std::string* why = nullptr);

// Whether field `offset`..`offset + size` of the public part lies within dmSize and its
// dmFields bit is set.
bool HasPublicField(const DEVMODEW& dm, DWORD bit, size_t offset, size_t size);

// The public fields the description supports (dmFields of the driver's device modes).
DWORD SupportedFields(const PrinterDescription& desc);

// Writes the public part of a device mode for the settings: the header fields (device
// name, versions, sizes), dmFields and every supported field. Other fields become zero.
void WritePublicPart(const PrinterDescription& desc, const Settings& settings, const std::u16string& deviceName,
                     WORD driverExtra, DEVMODEW& dm);

// Takes the fields of an incoming public part into the settings: a field counts when its
// dmFields bit is set, it lies within dmSize and its value is one the description knows
// (an option that is installed under the printer settings); the others keep what the
// settings hold.
void ReadPublicPart(const PrinterDescription& desc, const DEVMODEW& dm, Settings& settings);

// Writes the core driver's private part for the settings (CorePartSize bytes at `out`).
void WriteCorePart(const PrinterDescription& desc, const Settings& settings, void* out);
// Takes the selections and values of a core part into the settings. False (nothing
// changed) for a part of another version or another description.
bool ReadCorePart(const PrinterDescription& desc, const CoreDevmodeHeader& part, size_t size, Settings& settings);

// The settings a device mode stands for, over `settings` (which keeps the printer settings
// and whatever the device mode does not say): its core part's selections, then its public
// fields. False, nothing changed, when the device mode cannot be read.
bool SettingsFromDevmode(const PrinterDescription& desc, const DEVMODEW* dm, size_t available, Settings& settings);
// Stores the document settings into a device mode of this description in place: its core
// part and its public fields within dmSize. False when it has no core part of the
// description.
bool StoreSettingsInDevmode(const PrinterDescription& desc, const Settings& settings, DEVMODEW* dm, size_t available);
// Takes into the settings the public fields that StoreSettingsInDevmode writes whose
// values in `now` differ from those in `written` (someone else wrote them since), as
// ReadPublicPart takes them; the other fields leave the settings alone. Answers whether
// the settings changed.
bool TakePublicChanges(const PrinterDescription& desc, const DEVMODEW& written, const DEVMODEW& now,
                       Settings& settings);

// Paper sizes in the units of the public fields (tenths of a millimetre).
int32_t MasterToTenthsMm(int32_t units, int32_t masterUnits);
int32_t TenthsMmToMaster(int32_t tenths, int32_t masterUnits);

// The public ids the standard features' options stand for.
SHORT OrientationOf(const Option& o);  // DMORIENT_*
SHORT DuplexOf(const Option& o);       // DMDUP_*
SHORT ColorOf(const Option& o);        // DMCOLOR_*
// Whether the option can be chosen under the printer settings (its installable switch, if
// any, is installed).
bool IsInstalled(const PrinterDescription& desc, const Settings& settings, int feature, int option);

// The core driver's own document values and their public counterparts.
SHORT TrueTypeToPublic(int32_t value);
inline constexpr int32_t kScaleMin = 25;
inline constexpr int32_t kScaleMax = 400;

}  // namespace kv::printcore
