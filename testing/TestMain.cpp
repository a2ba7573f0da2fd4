#include <glog/logging.h>
#include <gtest/gtest.h>

// glog is set up the way a host application would: records go to the sinks a
// test installs, not to files or the terminal.
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    google::InitGoogleLogging(argv[0]);
    for (int severity = google::GLOG_INFO; severity < google::NUM_SEVERITIES; ++severity)
        google::SetLogDestination(severity, "");
    FLAGS_stderrthreshold = google::GLOG_FATAL;
    return RUN_ALL_TESTS();
}
