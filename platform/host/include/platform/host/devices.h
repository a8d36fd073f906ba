// The simulated printers at the end of the machine's ports, for kvhost and tests: a
// printer bound to a port answers the management channel (platform/kvdevice.h), the bidi
// interfaces and the SCSI pass-through from what is bound here. The binding lives in the
// state's registry, so that every process of the state finds the same printer; a value
// the printer is told to set stays set.
//
// Also the records that the system keeps of network and FireWire ports: the standard
// TCP/IP port monitor's port keys and the FireWire device interfaces.
#pragma once
#if !defined(KV_HOST_HANDS) && !defined(KV_IMPORTS_DEVICES)
#error "the host's hands on devices: for host/, tests and the platform modules that import devices"
#endif
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/base.h"

namespace kv::host {

struct SimulatedObject {
  uint8_t type = 0;
  std::vector<uint8_t> data;
};

struct SimulatedPrinter {
  std::u16string profile;  // where it came from, for people
  // How long the printer takes to answer a request; a request whose time-out is shorter
  // fails with ERROR_SEM_TIMEOUT after its time-out.
  uint32_t response_ms = 0;
  bool silent = false;  // answers nothing at all
  // The objects it answers, by object identifier or bidi schema path; any other is not
  // answered.
  std::map<std::string, SimulatedObject> objects;
  std::vector<uint8_t> status;   // its status string
  std::vector<uint8_t> inquiry;  // its reply to a SCSI INQUIRY; none: the command fails
  std::u16string address;        // its network address, another name to open it by
  std::u16string device_path;    // the device interface it is reached by, when it has one
};

// Binds the printer to the port, replacing what was bound there. False, with the reason,
// when it cannot be stored.
bool BindSimulatedPrinter(const std::u16string& port, const SimulatedPrinter& printer, std::string* error = nullptr);
bool UnbindSimulatedPrinter(const std::u16string& port);
// What is bound to the port now (objects the printer was told to set included).
std::optional<SimulatedPrinter> SimulatedPrinterOf(const std::u16string& port);
std::vector<std::u16string> SimulatedPrinterPorts();

// A port of the standard TCP/IP port monitor ("Standard TCP/IP Port") with its values
// "IPAddress", "HostName" and "PortNumber"; an empty text is written as an empty value.
bool AddTcpIpPortRecord(const std::u16string& port, const std::u16string& address, const std::u16string& host_name,
                        uint32_t port_number = 9100);
// A FireWire printer's device interface below the printer device class: "Base Name"
// "1394_", "Port Number" and the symbolic link (which names the interface's key too).
bool AddFireWireDeviceRecord(uint32_t port_number, const std::u16string& symbolic_link);

}  // namespace kv::host
