// The main of every test program: the Qt application exists before the first test, as it
// does in the program, so widgets, timers and web panes behave as they do for a user, and
// its windows are managed by a window manager, as a user's are.
#include <gtest/gtest.h>

#include "platform/runtime.h"
#include "window_manager.h"

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    Start_window_manager_for_tests();
    Runtime_Application();
    int result = RUN_ALL_TESTS();
    Runtime_Run_shutdown_hooks();
    Stop_window_manager_for_tests();
    return result;
}
