// SPDX-License-Identifier: MIT
// Copyright (c) 2026 the Wren developers

//
// The addresses of printers: those of queues, and those that backends print.

#include <gtest/gtest.h>

#include "cli/device_list.h"
#include "cli/printer_address.h"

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
