// Which links reach the desktop's handler: web and mail links as they are, a
// bare "www." address as a web address, nothing that names a file, a program
// or another scheme.
#include "platform/os/link_opener.h"

#include <gtest/gtest.h>

namespace os = velva::os;

namespace {

TEST(LinkOpener, OnlyWebAndMailLinksAreHandedOver) {
  const struct {
    const char* link;
    const char* handedOver;
  } cases[] = {
      {"https://velvadeck.drovanix.example/", "https://velvadeck.drovanix.example/"},
      {"  HTTP://example.org/a b  ", "HTTP://example.org/a b"},
      {"ftp://example.org/x", "ftp://example.org/x"},
      {"mailto:a@b?subject=Fehler&body=x", "mailto:a@b?subject=Fehler&body=x"},
      {"www.drovanix.example", "http://www.drovanix.example"},
      {"", ""},
      {"https://", ""},
      {"C:\\Windows\\System32\\calc.exe", ""},
      {"/usr/bin/xterm", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ms-settings:", ""},
      {"www.x.example\\..\\..\\calc.exe", ""},
      {"https://example.org/\nsecond line", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(os::OpenableLink(c.link), c.handedOver) << "link: " << c.link;
}

TEST(LinkOpener, ARefusedLinkStartsNothing) {
  for (const char* link : {"C:\\Windows\\System32\\calc.exe", "/bin/sh", "file:///etc/passwd", ""})
    EXPECT_FALSE(os::OpenLink(link)) << link;
}

}  // namespace
