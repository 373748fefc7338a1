#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <string>

// The widgets need a QApplication for their whole life, so the tests bring
// their own entry point instead of gtest_main.
int main(int argc, char** argv) {
  // Qt's file dialog keeps its history in the home folder's configuration:
  // each run gets a home and configuration of its own, never the user's.
  std::string home = testing::TempDir() + "pelorine-ui-home-XXXXXX";
  if (mkdtemp(home.data()) == nullptr) return 1;
  setenv("HOME", home.c_str(), 1);
  for (const char* variable :
       {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    unsetenv(variable);
  }
  // Offscreen unless told otherwise: the tests need no display, and listing
  // them (as CTest does before each run) must not fail for want of one.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  int status = 0;
  {
    QApplication application(argc, argv);
    // Each test closes its own window; that must not end the application.
    QApplication::setQuitOnLastWindowClosed(false);
    testing::InitGoogleTest(&argc, argv);
    status = RUN_ALL_TESTS();
  }
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return status;
}
