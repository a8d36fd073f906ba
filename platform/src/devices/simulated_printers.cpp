// The simulated printers, kept in the state's registry below HKEY_LOCAL_MACHINE
// "HARDWARE\DEVICEMAP\KVSimulatedPrinters", one key per port: the printer's settings as
// values and its objects below "Objects", one REG_BINARY value each (the type byte, then
// the value). Also the port monitor's and the bus's records of network and FireWire ports.
#include <algorithm>

#include "devices_internal.h"
#include "platform/kvdevice.h"
#include "platform/registry.h"

namespace kv::devices {
namespace {

constexpr char16_t kRoot[] = u"HARDWARE\\DEVICEMAP\\KVSimulatedPrinters";
constexpr char16_t kObjects[] = u"Objects";
constexpr char16_t kTcpIpPorts[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Standard TCP/IP Port\\Ports";
constexpr char16_t kFireWireClass[] =
    u"SYSTEM\\CurrentControlSet\\Control\\DeviceClasses\\{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::string Narrow(const std::u16string& s) {
  std::string out;
  for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

// A key's name cannot hold a backslash, which a port's name may.
std::u16string KeyName(const std::u16string& port) {
  std::u16string name = port;
  std::replace(name.begin(), name.end(), u'\\', u'/');
  return name;
}

class Key {
 public:
  Key() = default;
  ~Key() {
    if (h_) RegCloseKey(h_);
  }
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  bool Open(HKEY parent, const std::u16string& path, REGSAM access = KEY_READ) {
    return RegOpenKeyExW(parent, path.c_str(), 0, access, &h_) == ERROR_SUCCESS;
  }
  bool Create(HKEY parent, const std::u16string& path) {
    return RegCreateKeyExW(parent, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h_, nullptr) ==
           ERROR_SUCCESS;
  }
  HKEY get() const { return h_; }

  bool SetBytes(const char16_t* name, DWORD type, const void* data, size_t size) {
    return RegSetValueExW(h_, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)) ==
           ERROR_SUCCESS;
  }
  bool SetText(const char16_t* name, const std::u16string& text) {
    return SetBytes(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(char16_t));
  }
  bool SetDword(const char16_t* name, DWORD value) { return SetBytes(name, REG_DWORD, &value, sizeof(value)); }

  std::optional<std::vector<uint8_t>> Bytes(const char16_t* name, DWORD* type = nullptr) const {
    DWORD t = 0, cb = 0;
    if (RegQueryValueExW(h_, name, nullptr, &t, nullptr, &cb) != ERROR_SUCCESS) return std::nullopt;
    std::vector<uint8_t> out(cb);
    if (RegQueryValueExW(h_, name, nullptr, &t, out.data(), &cb) != ERROR_SUCCESS) return std::nullopt;
    out.resize(cb);
    if (type) *type = t;
    return out;
  }
  std::u16string Text(const char16_t* name) const {
    auto bytes = Bytes(name);
    std::u16string out;
    if (!bytes) return out;
    for (size_t i = 0; i + 1 < bytes->size(); i += 2) {
      const char16_t c = static_cast<char16_t>((*bytes)[i] | ((*bytes)[i + 1] << 8));
      if (c == 0) break;
      out += c;
    }
    return out;
  }
  DWORD Dword(const char16_t* name, DWORD fallback) const {
    auto bytes = Bytes(name);
    if (!bytes || bytes->size() != 4) return fallback;
    return static_cast<DWORD>((*bytes)[0] | ((*bytes)[1] << 8) | ((*bytes)[2] << 16) |
                              (static_cast<DWORD>((*bytes)[3]) << 24));
  }

 private:
  HKEY h_ = nullptr;
};

std::vector<std::u16string> SubkeyNames(HKEY key) {
  std::vector<std::u16string> names;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    DWORD cch = 256;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.emplace_back(name, cch);
  }
  return names;
}

std::optional<host::SimulatedPrinter> Load(HKEY device) {
  Key key;
  key.Open(device, u"");
  host::SimulatedPrinter p;
  p.profile = key.Text(u"Profile");
  p.response_ms = key.Dword(u"Response", 0);
  p.silent = key.Dword(u"Silent", 0) != 0;
  p.address = key.Text(u"Address");
  p.device_path = key.Text(u"DevicePath");
  if (auto status = key.Bytes(u"Status")) p.status = *status;
  if (auto inquiry = key.Bytes(u"Inquiry")) p.inquiry = *inquiry;
  Key objects;
  if (objects.Open(device, kObjects)) {
    for (DWORD i = 0;; ++i) {
      WCHAR name[KVDEVICE_OBJECT_ID_CHARS + 1];
      DWORD cch = KVDEVICE_OBJECT_ID_CHARS + 1, type = 0, cb = 0;
      if (RegEnumValueW(objects.get(), i, name, &cch, nullptr, &type, nullptr, &cb) != ERROR_SUCCESS) break;
      auto bytes = objects.Bytes(name);
      if (!bytes || bytes->empty()) continue;
      host::SimulatedObject o;
      o.type = (*bytes)[0];
      o.data.assign(bytes->begin() + 1, bytes->end());
      p.objects[Narrow(std::u16string(name, cch))] = o;
    }
  }
  return p;
}

bool WriteObject(Key& objects, const std::string& id, const host::SimulatedObject& value) {
  std::vector<uint8_t> bytes;
  bytes.push_back(value.type);
  bytes.insert(bytes.end(), value.data.begin(), value.data.end());
  return objects.SetBytes(Widen(id).c_str(), REG_BINARY, bytes.data(), bytes.size());
}

}  // namespace

bool EqualNoCase(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

std::u16string PrinterKeyPath(const std::u16string& port) { return std::u16string(kRoot) + u"\\" + KeyName(port); }

std::optional<std::u16string> FindPrinterPort(const std::u16string& device_name) {
  Key root;
  if (!root.Open(HKEY_LOCAL_MACHINE, kRoot)) return std::nullopt;
  const bool dotted = device_name.rfind(u"\\\\.\\", 0) == 0;
  const std::u16string bare = dotted ? device_name.substr(4) : std::u16string();
  for (const std::u16string& name : SubkeyNames(root.get())) {
    Key device;
    if (!device.Open(root.get(), name)) continue;
    const std::u16string port = device.Text(u"Port");
    if (dotted && !bare.empty() && (EqualNoCase(bare, port) || EqualNoCase(bare, device.Text(u"Address"))))
      return port;
    const std::u16string path = device.Text(u"DevicePath");
    if (!path.empty() && EqualNoCase(device_name, path)) return port;
  }
  return std::nullopt;
}

bool StoreObject(const std::u16string& port, const std::string& id, const host::SimulatedObject& value) {
  Key objects;
  return objects.Open(HKEY_LOCAL_MACHINE, PrinterKeyPath(port) + u"\\" + kObjects, KEY_ALL_ACCESS) &&
         WriteObject(objects, id, value);
}

}  // namespace kv::devices

namespace kv::host {

using kv::devices::Key;

bool BindSimulatedPrinter(const std::u16string& port, const SimulatedPrinter& printer, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (port.empty()) return fail("a printer is bound to a port, and the port has no name");
  for (const auto& [id, value] : printer.objects)
    if (id.empty() || id.size() >= KVDEVICE_OBJECT_ID_CHARS || value.data.size() > KVDEVICE_DATA_BYTES)
      return fail("an object's identifier or value is longer than the channel carries");
  const std::u16string path = kv::devices::PrinterKeyPath(port);
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
  Key device, objects;
  if (!device.Create(HKEY_LOCAL_MACHINE, path) || !objects.Create(device.get(), kv::devices::kObjects))
    return fail("the registry does not take the printer");
  bool ok = device.SetText(u"Port", port) && device.SetText(u"Profile", printer.profile) &&
            device.SetDword(u"Response", printer.response_ms) && device.SetDword(u"Silent", printer.silent ? 1 : 0) &&
            device.SetText(u"Address", printer.address) && device.SetText(u"DevicePath", printer.device_path) &&
            device.SetBytes(u"Status", REG_BINARY, printer.status.data(), printer.status.size());
  if (ok && !printer.inquiry.empty())
    ok = device.SetBytes(u"Inquiry", REG_BINARY, printer.inquiry.data(), printer.inquiry.size());
  for (const auto& [id, value] : printer.objects) ok = ok && kv::devices::WriteObject(objects, id, value);
  if (!ok) {
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, path.c_str());
    return fail("the registry does not take the printer");
  }
  return true;
}

bool UnbindSimulatedPrinter(const std::u16string& port) {
  return RegDeleteTreeW(HKEY_LOCAL_MACHINE, kv::devices::PrinterKeyPath(port).c_str()) == ERROR_SUCCESS;
}

std::optional<SimulatedPrinter> SimulatedPrinterOf(const std::u16string& port) {
  Key device;
  if (!device.Open(HKEY_LOCAL_MACHINE, kv::devices::PrinterKeyPath(port))) return std::nullopt;
  return kv::devices::Load(device.get());
}

std::vector<std::u16string> SimulatedPrinterPorts() {
  Key root;
  std::vector<std::u16string> ports;
  if (!root.Open(HKEY_LOCAL_MACHINE, kv::devices::kRoot)) return ports;
  for (const std::u16string& name : kv::devices::SubkeyNames(root.get())) {
    Key device;
    if (device.Open(root.get(), name)) ports.push_back(device.Text(u"Port"));
  }
  return ports;
}

bool AddTcpIpPortRecord(const std::u16string& port, const std::u16string& address, const std::u16string& host_name,
                        uint32_t port_number) {
  Key key;
  return key.Create(HKEY_LOCAL_MACHINE, std::u16string(kv::devices::kTcpIpPorts) + u"\\" + port) &&
         key.SetText(u"IPAddress", address) && key.SetText(u"HostName", host_name) &&
         key.SetDword(u"PortNumber", port_number) && key.SetDword(u"Protocol", 1);
}

bool AddFireWireDeviceRecord(uint32_t port_number, const std::u16string& symbolic_link) {
  // The interface's key is named after its symbolic link, with "#" for the link's "\".
  std::u16string name = symbolic_link;
  std::replace(name.begin(), name.end(), u'\\', u'#');
  const std::u16string base = std::u16string(kv::devices::kFireWireClass) + u"\\" + name;
  Key link, parameters;
  return link.Create(HKEY_LOCAL_MACHINE, base + u"\\#") && link.SetText(u"SymbolicLink", symbolic_link) &&
         parameters.Create(HKEY_LOCAL_MACHINE, base + u"\\#\\Device Parameters") &&
         parameters.SetText(u"Base Name", u"1394_") && parameters.SetDword(u"Port Number", port_number);
}

}  // namespace kv::host
