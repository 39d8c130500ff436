// The text of "~~uninst.bat": its place on the uninstaller's drive, its lines,
// and names with spaces, "%", "&" and non-ASCII letters written so that cmd
// reads them back as they are.
#include "uninstaller/cleanup_batch.h"

#include <gtest/gtest.h>

using namespace velva::uninstaller;

namespace {

TEST(CleanupBatch, LiesInTheRootOfTheUninstallersDrive) {
  EXPECT_EQ(CleanupBatchPath("D:\\Games\\Velva\\Uninstall.exe"), "D:\\~~uninst.bat");
  EXPECT_EQ(CleanupBatchPath("c:\\u.exe"), "c:\\~~uninst.bat");
  for (const char* path : {"", "\\\\server\\share\\Uninstall.exe", "/opt/velva/uninstall", "1:\\u.exe"})
    EXPECT_EQ(CleanupBatchPath(path), "") << path;
}

TEST(CleanupBatch, WaitsDeletesRemovesTheFolderAndItself) {
  const std::string text = CleanupBatchText("C:\\Program Files\\Velva & Co 100%\\Uninstall.exe",
                                            "C:\\Program Files\\Velva & Co 100%\\", "C:\\~~uninst.bat");
  EXPECT_EQ(text,
            "@chcp 65001 >nul\r\n"
            "cd \\\r\n"
            ":DeleteFile\r\n"
            "del \"C:\\Program Files\\Velva & Co 100%%\\Uninstall.exe\"\r\n"
            "if exist \"C:\\Program Files\\Velva & Co 100%%\\Uninstall.exe\" goto DeleteFile\r\n"
            "rd \"C:\\Program Files\\Velva & Co 100%%\"\r\n"
            "del C:\\~~uninst.bat\r\n"
            "exit\r\n");
}

TEST(CleanupBatch, NonAsciiNamesStayUtf8AndAnEmptyFolderIsNotRemoved) {
  const std::string text = CleanupBatchText("C:\\Spiele\\K\xC3\xA4rtchen\\Uninstall.exe", "", "C:\\~~uninst.bat");
  EXPECT_NE(text.find("del \"C:\\Spiele\\K\xC3\xA4rtchen\\Uninstall.exe\"\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("rd "), std::string::npos) << text;
  EXPECT_EQ(text.rfind("@chcp 65001", 0), 0u) << "the code page comes before the first name";
}

TEST(CleanupBatch, NamesNoBatchLineCanHoldGiveNoText) {
  EXPECT_EQ(CleanupBatchText("C:\\a\"b\\u.exe", "C:\\a\"b\\", "C:\\~~uninst.bat"), "");
  EXPECT_EQ(CleanupBatchText("C:\\a\r\nexit\\u.exe", "C:\\a\\", "C:\\~~uninst.bat"), "");
  EXPECT_EQ(CleanupBatchText("C:\\a\\u.exe", "C:\\a\nb\\", "C:\\~~uninst.bat"), "");
  EXPECT_EQ(CleanupBatchText("", "C:\\a\\", "C:\\~~uninst.bat"), "");
  EXPECT_EQ(CleanupBatchText("C:\\a\\u.exe", "C:\\a\\", ""), "");
}

}  // namespace
