// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the Wren developers

//
// The addresses of printers: those of queues, and those that backends print.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "cli/device_list.h"
#include "cli/printer_address.h"
#include "common/handles.h"

namespace wren::cli {
namespace {

struct Address {
  const char* uri;
  const char* host;
  int port;
};

constexpr Address kAddresses[] = {
    {"socket://192.0.2.7", "192.0.2.7", 9100},
    {"socket://192.0.2.7:9101/?waiteof=false", "192.0.2.7", 9101},
    {"socket://till.example/?snmp=false", "till.example", 9100},
    {"socket://[2001:db8::7]:9102/", "2001:db8::7", 9102},
    {"socket://[::1]", "::1", 9100},
    {"lpd://192.0.2.7/queue", "192.0.2.7", 515},
    {"ipp://user:secret@192.0.2.7/ipp/print", "192.0.2.7", 631},
    {"ipps://192.0.2.7:443/ipp", "192.0.2.7", 443},
    {"http://192.0.2.7", "192.0.2.7", 80},
    {"https://192.0.2.7?x", "192.0.2.7", 443},
    {"socket://192.0.2.7:nonsense/", "192.0.2.7", 9100},
    {"socket://192.0.2.7:99999/", "192.0.2.7", 9100},
};

TEST(PrinterAddresses, HaveAHostAndThePortOfTheirScheme) {
  for (const Address& address : kAddresses) {
    const auto parsed = parsePrinterAddress(address.uri);
    ASSERT_TRUE(parsed.has_value()) << address.uri;
    EXPECT_EQ(parsed->host, address.host) << address.uri;
    EXPECT_EQ(parsed->port, address.port) << address.uri;
  }
}

TEST(PrinterAddresses, AreOfNetworksOnly) {
  for (const char* uri :
       {"usb://Wren/80?serial=1", "file:/tmp/x", "socket", "", "socket:", "://x"}) {
    EXPECT_FALSE(parsePrinterAddress(uri).has_value()) << uri;
  }
}

// A printer that takes no further connection before it has accepted those that wait: clients have
// to try again, which they do after a second.
class BusyPrinter {
 public:
  BusyPrinter() : listener_(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0)) {
    address_.sin_family = AF_INET;
    address_.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address_;
    EXPECT_EQ(::bind(listener_.get(), generic(), length), 0);
    EXPECT_EQ(::listen(listener_.get(), 0), 0);
    EXPECT_EQ(::getsockname(listener_.get(), generic(), &length), 0);
    for (int i = 0; i < 3; ++i) {
      const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      waiting_.emplace_back(client);
      static_cast<void>(::connect(client, generic(), sizeof address_));
    }
  }
  BusyPrinter(const BusyPrinter&) = delete;
  BusyPrinter& operator=(const BusyPrinter&) = delete;
  ~BusyPrinter() {
    isEnding_ = true;
    if (thread_.joinable()) thread_.join();
  }

  PrinterAddress address() const { return {"127.0.0.1", ntohs(address_.sin_port)}; }

  // Accepts all connections from a moment on.
  void becomeFree(std::chrono::milliseconds later) {
    thread_ = std::thread([this, later] {
      std::this_thread::sleep_for(later);
      while (!isEnding_) {
        pollfd waited = {listener_.get(), POLLIN, 0};
        if (::poll(&waited, 1, 10) > 0) FileDescriptor(::accept(listener_.get(), nullptr, nullptr));
      }
    });
  }

 private:
  sockaddr* generic() { return reinterpret_cast<sockaddr*>(&address_); }

  FileDescriptor listener_;
  sockaddr_in address_ = {};
  std::vector<FileDescriptor> waiting_;
  std::atomic<bool> isEnding_ = false;
  std::thread thread_;
};

TEST(PrinterConnections, AreWaitedForAsLongAsIsAllowed) {
  BusyPrinter printer;
  EXPECT_FALSE(canConnect(printer.address(), 1));
  printer.becomeFree(std::chrono::milliseconds(100));
  EXPECT_TRUE(canConnect(printer.address(), 60));
}

TEST(PrinterConnections, AreRefusedWhereNobodyListens) {
  PrinterAddress address;
  {
    const BusyPrinter gone;
    address = gone.address();
  }
  EXPECT_FALSE(canConnect(address, 60));
}

TEST(BackendLines, AreReadWithTheirQuotes) {
  const Device device = parseBackendLine(
      R"(network socket://192.0.2.7 "Maker \"Model\" 80" "Till 1" "MFG:Maker;" "Shop")");
  EXPECT_EQ(device.kind, "network");
  EXPECT_EQ(device.uri, "socket://192.0.2.7");
  EXPECT_EQ(device.makeAndModel, "Maker \"Model\" 80");
  EXPECT_EQ(device.info, "Till 1");
}

TEST(BackendLines, MayBeCutOffAnywhere) {
  const std::string line = R"(direct usb://Wren/80 "Wren \"80\"" "Wren 80" "" "")";
  for (std::size_t length = 0; length <= line.size(); ++length) {
    const Device device = parseBackendLine(line.substr(0, length));
    EXPECT_LE(device.uri.size(), std::string("usb://Wren/80").size());
  }
}

TEST(BackendLines, NameAddressesAndBareSchemes) {
  EXPECT_TRUE(isAddress("usb://Wren/80"));
  EXPECT_TRUE(isAddress("hp:/usb/x"));
  for (const char* scheme : {"socket", "ipp", "http:", "lpd://", ""}) {
    EXPECT_FALSE(isAddress(scheme)) << scheme;
  }
}

}  // namespace
}  // namespace wren::cli
