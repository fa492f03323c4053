// Window tests run inside one QApplication on the offscreen platform, with HOME, the XDG
// folders and %APPDATA% pointed at a temporary folder so that no test touches the user's data.
#include <gtest/gtest.h>

#include <QApplication>

#include "platform/system.h"
#include "support/temp_dir.h"

int main(int argc, char** argv) {
  taiyi::test::TempDir home;
  using taiyi::SetEnvironment;
  SetEnvironment("HOME", home.path());
  SetEnvironment("XDG_DATA_HOME", home.file("data"));
  SetEnvironment("XDG_CONFIG_HOME", home.file("config"));
  SetEnvironment("APPDATA", home.file("appdata"));
  if (taiyi::EnvironmentVariable("QT_QPA_PLATFORM").empty())
    SetEnvironment("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
