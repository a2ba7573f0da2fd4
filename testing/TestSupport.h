#pragma once

#include "testing/Locales.h"
#include "testing/Outcome.h"
#include "testing/Patterns.h"
#include "testing/ValueChecks.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <glog/logging.h>

#include <locale>
#include <mutex>
#include <string>
#include <vector>

namespace testsupport {

// One glog record as a sink sees it: the message without glog's prefix and
// without the line end glog adds.
struct LogRecord {
    google::LogSeverity severity;
    std::string message;
    bool operator==(const LogRecord&) const = default;
};

// Captures every record written while it lives.
class LogCapture : public google::LogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void send(google::LogSeverity severity, const char* fullFilename, const char* baseFilename, int line,
              const google::LogMessageTime& time, const char* message, std::size_t messageLength) override;

    std::vector<LogRecord> Records() const;
    // Records of one severity only.
    std::vector<std::string> Messages(google::LogSeverity severity) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
};

// A formatter whose protected transforms can be called directly.
class ExposedFormatter : public Quillon::Gui::UIValueFormatter {
public:
    ExposedFormatter() = default;
    explicit ExposedFormatter(const Quillon::Gui::UIValueFormatter& settings) : UIValueFormatter(settings) {}
    using UIValueFormatter::DoPrefix;
    using UIValueFormatter::DoScale;
    using UIValueFormatter::DoSeparator;
    using UIValueFormatter::DoSuffix;
    using UIValueFormatter::UndoPrefix;
    using UIValueFormatter::UndoScale;
    using UIValueFormatter::UndoSeparator;
    using UIValueFormatter::UndoSuffix;
};

} // namespace testsupport
