/*
 * Keeps glog records in memory: the sink is registered for exactly the object's lifetime, and one
 * mutex guards the list, so threads may log while another reads a copy of it or clears it.
 */
#include "testing/TestSupport.h"

namespace testsupport {

LogCapture::LogCapture()
{
    google::AddLogSink(this);
}

LogCapture::~LogCapture()
{
    google::RemoveLogSink(this);
}

void LogCapture::send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
                      const char* message, std::size_t messageLength)
{
    std::lock_guard lock(mutex_);
    // The text is bounded by its length, not by a terminator, so the string is built from both.
    records_.push_back({severity, std::string(message, messageLength)});
}

std::vector<LogRecord> LogCapture::Records() const
{
    std::lock_guard lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::Messages(google::LogSeverity severity) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> messages;
    for (const auto& record : records_)
        if (record.severity == severity)
            messages.push_back(record.message);
    return messages;
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex_);
    records_.clear();
}

} // namespace testsupport
